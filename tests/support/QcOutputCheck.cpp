#include "support/QcOutputCheck.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "support/TextLines.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

bool PrintableAscii(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u > ' ' && u < 0x7F;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsNumber(const std::string& word) {
  if (word.empty()) return false;
  char* end = nullptr;
  (void)std::strtod(word.c_str(), &end);
  return end != nullptr && *end == '\0';
}

class QcChecker {
 public:
  explicit QcChecker(const fs::path& folder) : folder_(folder) {}

  QcCheck Run() {
    const fs::path qc = folder_ / "hollowcast.qc";
    if (!fs::is_regular_file(qc)) return {};
    const std::vector<std::string> lines = LinesOf(ReadAll(qc));
    for (size_t n = 0; n < lines.size(); ++n)
      Line(n, lines[n], n + 1 < lines.size() ? lines[n + 1] : "");
    return result_;
  }

 private:
  static std::string Where(size_t n, const std::string& what, const std::string& line) {
    return "hollowcast.qc line " + std::to_string(n + 1) + ": " + what + ": " + line.substr(0, 200);
  }
  void Problem(size_t n, const std::string& what, const std::string& line) {
    result_.problems.push_back(Where(n, what, line));
  }

  // A file the QC names: a plain name of a regular file in the folder itself.
  void File(size_t n, const std::string& name, const std::string& line, bool stem) {
    if (name.empty()) {
      result_.missing.push_back(Where(n, "names a file of no name", line));
      return;
    }
    if (name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
        name.find(':') == 1) {
      Problem(n, "names a file outside the output folder itself (\"" + name + "\")", line);
      return;
    }
    const fs::path path = folder_ / (stem ? name + ".smd" : name);
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec)))
      result_.missing.push_back(Where(
          n, "names a file that was not written (\"" + path.filename().string() + "\")", line));
  }

  // A sequence names an animation by its "$animation" name or, for one of its own, its file.
  void Reference(size_t n, const std::string& name, const std::string& line) {
    if (animations_.count(name) == 0) File(n, name, line, true);
  }

  void Line(size_t n, const std::string& line, const std::string& next) {
    // Key values are copied as the model stores them: the rest of the line from there is theirs.
    const size_t keyValues = std::min(line.find("$keyvalues"), line.find(" keyvalues"));
    for (char c : line.substr(0, std::min(keyValues, line.size())))
      if (static_cast<unsigned char>(c) < ' ' && c != '\t') {
        Problem(n, "holds a control character", line);
        break;
      }
    std::vector<QcWord> words = QcWordsOf(line);
    // Key values are copied as the model stores them; the words after them are not names.
    for (size_t i = 0; i < words.size(); ++i)
      if (!words[i].quoted &&
          (words[i].text.rfind("$keyvalues", 0) == 0 || words[i].text.rfind("keyvalues", 0) == 0)) {
        words.resize(i);
        break;
      }
    for (const QcWord& w : words) {
      if (w.quoted && !w.closed) Problem(n, "a quote that does not close", line);
      if (!w.quoted)
        for (char c : w.text)
          if (!PrintableAscii(c) || c == '"') {
            Problem(n, "a bare word holds a quote or a byte outside printable ASCII", line);
            break;
          }
    }
    if (words.empty()) return;
    EmptyNames(n, words, line);
    Command(n, words, line, next);
  }

  // The options that name an animation or nodes: the compiler refuses an empty name there.
  void EmptyNames(size_t n, const std::vector<QcWord>& w, const std::string& line) {
    for (size_t i = 0; i < w.size(); ++i) {
      if (w[i].quoted) continue;
      const std::string& option = w[i].text;
      const size_t names = option == "subtract" || option == "node"            ? 1
                           : option == "transition" || option == "rtransition" ? 2
                                                                               : 0;
      for (size_t k = 1; k <= names; ++k)
        if (i + k >= w.size() || w[i + k].text.empty())
          return Problem(n, "\"" + option + "\" names nothing", line);
    }
  }

  void Command(size_t n, const std::vector<QcWord>& w, const std::string& line,
               const std::string& next) {
    const std::string& head = w[0].text;
    auto quotedAt = [&](size_t i) { return w.size() > i && w[i].quoted; };
    if (head == "$cd") {
      std::error_code ec;
      const std::string expected = fs::absolute(folder_, ec).lexically_normal().string();
      std::string named = quotedAt(1) ? w[1].text : std::string();
      while (named.size() > 1 && named.back() == '/') named.pop_back();
      std::string wanted = expected;
      while (wanted.size() > 1 && wanted.back() == '/') wanted.pop_back();
      if (named != wanted) Problem(n, "$cd does not name the output folder " + wanted, line);
    } else if (head == "$modelname") {
      const std::string name = quotedAt(1) ? w[1].text : std::string();
      bool outside = name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') == 1;
      for (size_t a = 0; !outside && a <= name.size();) {
        size_t b = name.find_first_of("/\\", a);
        if (b == std::string::npos) b = name.size();
        outside = name.compare(a, b - a, "..") == 0;
        a = b + 1;
      }
      if (outside) Problem(n, "$modelname leaves the models folder", line);
    } else if (head == "$animation") {
      if (w.size() < 3 || !quotedAt(2)) return Problem(n, "an $animation line out of shape", line);
      animations_.insert(w[1].text);
      const std::string& file = w[2].text;
      const bool hasExtension = file.size() > 4 && file.compare(file.size() - 4, 4, ".smd") == 0;
      File(n, file, line, !hasExtension);
    } else if (head == "$sequence") {
      if (w.size() < 3) return Problem(n, "a $sequence line out of shape", line);
      if (w[2].quoted) {
        // A sequence naming a file makes an animation of its own, which the compiler calls "@"
        // and the sequence's name: later sequences may name it so.
        if (animations_.count(w[2].text) == 0) animations_.insert("@" + w[1].text);
        Reference(n, w[2].text, line);
      } else if (w[2].text == "{" && w.size() == 3) {
        // A blend grid: its cells on the next line.
        for (const QcWord& cell : QcWordsOf(next)) Reference(n + 1, cell.text, next);
      } else {
        Problem(n, "a $sequence line out of shape", line);
      }
    } else if (head == "$model") {
      if (w.size() < 3 || !quotedAt(1) || !quotedAt(2))
        return Problem(n, "a $model line out of shape", line);
      File(n, w[2].text, line, false);
    } else if (head == "studio" || head == "flexfile" || head == "$collisionmodel" ||
               head == "$collisionjoints" || head == "$proceduralbones") {
      if (!quotedAt(1)) return Problem(n, "a " + head + " line out of shape", line);
      File(n, w[1].text, line, false);
    } else if (head == "replacemodel") {
      if (!quotedAt(1) || !quotedAt(2)) return Problem(n, "a replacemodel line out of shape", line);
      File(n, w[1].text, line, true);
      File(n, w[2].text, line, true);
    } else if (head == "$ikchain") {
      if (w.size() != 7 || w[3].text != "knee" || !IsNumber(w[4].text) || !IsNumber(w[5].text) ||
          !IsNumber(w[6].text))
        Problem(n, "an $ikchain line out of shape", line);
    } else if (head == "$poseparameter") {
      if (w.size() < 4 || !IsNumber(w[2].text) || !IsNumber(w[3].text))
        Problem(n, "a $poseparameter line out of shape", line);
    }
  }

  fs::path folder_;
  std::set<std::string> animations_;
  QcCheck result_;
};

}  // namespace

std::vector<QcWord> QcWordsOf(const std::string& line) {
  std::vector<QcWord> words;
  size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    if (line.compare(i, 2, "//") == 0) break;
    QcWord word;
    if (line[i] == '"') {
      word.quoted = true;
      const size_t end = line.find('"', i + 1);
      word.closed = end != std::string::npos;
      word.text = line.substr(i + 1, (word.closed ? end : line.size()) - i - 1);
      i = word.closed ? end + 1 : line.size();
    } else {
      size_t end = i;
      while (end < line.size() && !IsBlank(line[end])) ++end;
      word.text = line.substr(i, end - i);
      i = end;
    }
    words.push_back(std::move(word));
  }
  return words;
}

QcCheck CheckDecompiledQc(const std::string& outputFolder) {
  return QcChecker(outputFolder).Run();
}

}  // namespace kw::test
