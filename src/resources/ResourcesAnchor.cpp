// The pictures are compiled into this library by qt_add_resources; this file only gives the
// library a source of its own.
namespace kw {
int ResourcesAnchor() {
  return 0;
}
}  // namespace kw
