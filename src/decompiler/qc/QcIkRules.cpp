// IK rules of animations, IK locks (autoplay and per sequence), and the layers and key values of
// sequences, as the options and commands the compiler reads them from.
#include <algorithm>
#include <cmath>
#include <optional>

#include "common/Format.h"
#include "decompiler/anim/AnimationPlan.h"
#include "decompiler/anim/RootMotion.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/qc/QcKeyValues.h"
#include "decompiler/qc/QcRigging.h"
#include "decompiler/qc/QcSections.h"

namespace kw::qc {
namespace {

// The chain's name when the QC has a "$ikchain" line for it (chains of three links); the
// compiler refuses a rule or lock that names any other.
std::optional<std::string> WrittenChain(const LoadedModel& model, int32_t chain) {
  Result<RecordArray<IkChainRecord>> chains = model.IkChains();
  if (!chains || chain < 0 || chain >= chains->size()) return std::nullopt;
  const Rec<IkChainRecord> c = (*chains)[chain];
  if (c->linkCount != 3) return std::nullopt;
  return std::string(model.NameOf(c, c->nameOffset));
}

}  // namespace

bool HasWrittenChain(const LoadedModel& model) {
  Result<RecordArray<IkChainRecord>> chains = model.IkChains();
  if (!chains) return false;
  for (const Rec<IkChainRecord>& c : *chains)
    if (c->linkCount == 3) return true;
  return false;
}

namespace {

void LogUnwrittenChain(DecompileContext& context, std::string_view owner, int32_t chain) {
  context.Note(std::string(owner) + ": an IK rule or lock on chain " + std::to_string(chain) +
               ", which has no \"$ikchain\" line; not written");
}

std::string SequenceName(const LoadedModel& model, int32_t sequence) {
  Result<RecordArray<SequenceRecord>> sequences = model.Sequences();
  if (!sequences || sequence < 0 || sequence >= sequences->size()) return std::string();
  return std::string(model.SequenceLabel((*sequences)[sequence]));
}

// A cycle as the frame the compiler divided by the last frame number: it reads whole frames. The
// frame stays inside the animation file, whose last frame is frameCount - 1 with exact frames
// and frameCount otherwise: there times 0 and 1 both hold frame 0 and time k + 1 frame k, so a
// frame after 0 moves one on with its pose, and a rule that ran to the last frame still does
// (0 0 1 1 of a two-frame animation stays 0 0 1 1, not 0 0 0.5 0.5). The compiler refuses a
// rule that names a frame past the file. A one-frame animation puts every frame at 0 (at 0 or 1
// without exact frames), which the compiler turns back into the cycles it stores for such a
// rule. The count is read as a 64-bit value, so that no count of the file overflows.
int64_t FrameOf(float cycle, int32_t frameCount, int options) {
  const int64_t count = frameCount;
  const int64_t divisor = std::max<int64_t>(count - 1, 1);
  const bool exact = (options & kDecompileExactFrames) != 0;
  const int64_t last = std::max<int64_t>(exact ? count - 1 : count, 0);
  const double c = static_cast<double>(Num(cycle));
  if (!(c > 0.0)) return 0;
  const double frame = c * static_cast<double>(divisor);
  if (frame >= static_cast<double>(last)) return last;
  const int64_t f = std::llround(frame);
  return exact || f == 0 ? f : std::min(f + 1, last);
}

int32_t FirstFrameCount(const LoadedModel& model, const Rec<SequenceRecord>& seq) {
  Result<int> first = model.SequenceAnimation(seq, 0, 0);
  Result<Rec<AnimationRecord>> anim =
      first ? model.Animation(*first) : Result<Rec<AnimationRecord>>(first.failure());
  return anim ? (*anim)->frameCount : 1;
}

}  // namespace

std::string AnimationRiggingOptions(DecompileContext& context, const Rec<AnimationRecord>& anim) {
  const LoadedModel& model = context.model;
  std::string text;
  if (Result<RecordArray<MovementRecord>> moves = model.Movements(anim); !moves)
    context.ReportProblem(moves.error());
  else
    text += MotionOptions(LoadRootMotion(model, anim),
                          (context.options & kDecompileExactFrames) ? 0 : 1);
  Result<IkRuleTable> table = model.IkRules(anim);
  if (!table) {
    context.ReportProblem(table.error());
    return text;
  }
  const int32_t frames = anim->frameCount;
  const int opts = context.options;
  int written = 0;
  for (const Rec<IkRuleRecord>& rule : table->rules) {
    const IkRuleRecord& r = *rule;
    std::string type;
    switch (r.type) {
      case kIkSelf:
        type = "touch \"" + std::string(model.BoneName(r.bone)) + "\"";
        break;
      case kIkWorld:
        type = "world";
        break;
      case kIkGround:
        type = "footstep";
        break;
      case kIkRelease:
        type = "release";
        break;
      case kIkAttachment:
        // The name lies in the rule's own file (the model or its block file): made writable
        // like every other name.
        type =
            "attachment \"" + std::string(model.WritableName(table->AttachmentName(rule))) + "\"";
        break;
      case kIkUnlatch:
        type = "unlatch";
        break;
      default:
        context.ReportProblem("animation \"" + std::string(model.AnimationName(anim)) +
                              "\": an IK rule of the unknown type " + std::to_string(r.type));
        continue;
    }
    const std::optional<std::string> chain = WrittenChain(model, r.chain);
    if (!chain) {
      LogUnwrittenChain(context, "animation \"" + std::string(model.AnimationName(anim)) + "\"",
                        r.chain);
      continue;
    }
    ++written;
    text += " ikrule \"" + *chain + "\" " + type;
    text += StrPrintf(" range %lld %lld %lld %lld",
                      static_cast<long long>(FrameOf(r.start, frames, opts)),
                      static_cast<long long>(FrameOf(r.peak, frames, opts)),
                      static_cast<long long>(FrameOf(r.tail, frames, opts)),
                      static_cast<long long>(FrameOf(r.end, frames, opts)));
    if (r.type == kIkGround)
      text += StrPrintf(" contact %lld", static_cast<long long>(FrameOf(r.contact, frames, opts)));
    text += StrPrintf(" height %f radius %f floor %f", Num(r.height), Num(r.radius), Num(r.floor));
    if (r.slot != r.chain) text += StrPrintf(" target %d", r.slot);
  }
  if (written == 0 && HasWrittenChain(model)) text += " noautoik";
  return text;
}

std::string LogBlendedInlineRigging(DecompileContext& context, const Rec<SequenceRecord>& seq) {
  const LoadedModel& model = context.model;
  Result<SequenceGrid> grid = SequenceGridOf(context, seq);
  if (!grid) return std::string();  // the grid writer reports it
  bool rules = false;
  for (int64_t x = 0; x < grid->columns; ++x)
    for (int64_t y = 0; y < grid->rows; ++y) {
      Result<int> number = model.SequenceAnimation(seq, x, y);
      Result<Rec<AnimationRecord>> anim =
          number ? model.Animation(*number) : Result<Rec<AnimationRecord>>(number.failure());
      if (!anim) continue;
      const std::string_view name = model.AnimationName(*anim);
      if (name.empty() || name.front() != '@') continue;
      rules = rules || (*anim)->ikRuleCount != 0;
      if ((*anim)->ikRuleCount != 0 || (*anim)->movementCount != 0)
        context.Note("sequence \"" + std::string(model.SequenceLabel(seq)) +
                     "\": the IK rules and motion of its blended inline animation \"" +
                     std::string(name) + "\" have no place in the QC; not written");
    }
  // Inline animations without rules of their own get none from the compiler either.
  return !rules && HasWrittenChain(model) ? " noautoik" : std::string();
}

void WriteIkAutoPlayLocks(DecompileContext& context, TextWriter& qc) {
  Result<RecordArray<IkLockRecord>> locks = context.model.IkAutoPlayLocks();
  if (!locks) {
    context.ReportProblem(locks.error());
    return;
  }
  for (const Rec<IkLockRecord>& lock : *locks) {
    const std::optional<std::string> chain = WrittenChain(context.model, lock->chain);
    if (!chain) {
      LogUnwrittenChain(context, "$ikautoplaylock", lock->chain);
      continue;
    }
    qc.Printf("$ikautoplaylock \"%s\" %f %f\n", chain->c_str(), Num(lock->positionWeight),
              Num(lock->localRotationWeight));
  }
}

std::string SequenceRiggingOptions(DecompileContext& context, const Rec<SequenceRecord>& seq) {
  const LoadedModel& model = context.model;
  std::string text;
  Result<RecordArray<IkLockRecord>> locks = model.IkLocks(seq);
  if (!locks)
    context.ReportProblem(locks.error());
  else
    for (const Rec<IkLockRecord>& lock : *locks) {
      const std::optional<std::string> chain = WrittenChain(model, lock->chain);
      if (!chain) {
        LogUnwrittenChain(context, "sequence \"" + std::string(model.SequenceLabel(seq)) + "\"",
                          lock->chain);
        continue;
      }
      text += StrPrintf(" iklock \"%s\" %f %f", chain->c_str(), Num(lock->positionWeight),
                        Num(lock->localRotationWeight));
    }

  Result<RecordArray<AutoLayerRecord>> layers = model.AutoLayers(seq);
  if (!layers) context.ReportProblem(layers.error());
  const int32_t frames = FirstFrameCount(model, seq);
  const int opts = context.options;
  for (int64_t i = 0; layers && i < layers->size(); ++i) {
    const AutoLayerRecord l = (*layers)[i].data;
    const std::string name = SequenceName(model, l.sequence);
    const bool ranged = l.start != 0.0f || l.peak != 0.0f || l.tail != 0.0f || l.end != 0.0f;
    if (!ranged && (l.flags & ~kLayerPost) == 0) {
      text += " addlayer \"" + name + "\"";
      continue;
    }
    text += " blendlayer \"" + name + "\"";
    // Pose-driven layers keep pose values, the others cycles of this sequence.
    if (l.flags & kLayerPose)
      text += StrPrintf(" %f %f %f %f", Num(l.start), Num(l.peak), Num(l.tail), Num(l.end));
    else
      text +=
          StrPrintf(" %lld %lld %lld %lld", static_cast<long long>(FrameOf(l.start, frames, opts)),
                    static_cast<long long>(FrameOf(l.peak, frames, opts)),
                    static_cast<long long>(FrameOf(l.tail, frames, opts)),
                    static_cast<long long>(FrameOf(l.end, frames, opts)));
    if (l.flags & kLayerCrossFade) text += " xfade";
    if (l.flags & kLayerSpline) text += " spline";
    if (l.flags & kLayerNoBlend) text += " noblend";
    if (l.flags & kLayerLocal) text += " local";
    if (l.flags & kLayerPose) {
      Result<RecordArray<PoseParameterRecord>> params = model.PoseParameters();
      const Rec<PoseParameterRecord> p = params ? (*params)[l.pose] : Rec<PoseParameterRecord>();
      text += " poseparameter \"" + std::string(model.NameOf(p, p->nameOffset)) + "\"";
    }
  }

  Result<std::optional<std::string_view>> keyValues = model.SequenceKeyValueText(seq);
  if (!keyValues) {
    context.ReportProblem(keyValues.error());
  } else if (keyValues->has_value()) {
    const KeyValueBlock block = KeyValueBlockFor(**keyValues);
    for (const std::string& note : block.notes)
      context.Note("sequence \"" + std::string(model.SequenceLabel(seq)) + "\": " + note);
    if (block.text) text += (block.asStored ? " keyvalues" : " keyvalues ") + *block.text;
  }
  return text;
}

}  // namespace kw::qc
