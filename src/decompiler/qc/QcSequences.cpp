// The "$sequence" lines: the sequence's animation files and "$animation" lines first, then its
// options, events and blend grid.
#include "common/Format.h"
#include "decompiler/anim/AnimationPlan.h"
#include "decompiler/anim/AnimationSmd.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/qc/QcRigging.h"
#include "decompiler/qc/QcSections.h"
#include "decompiler/qc/QcToken.h"
#include "decompiler/qc/SequenceAnimations.h"
#include "decompiler/qc/SequenceTiming.h"

namespace kw::qc {
namespace {

// A node's name as a QC word; one that cannot be read (or is empty) is named "node_<number>",
// since the compiler refuses an empty node name, with a note.
std::string NodeWord(DecompileContext& context, std::string_view sequence, int32_t node) {
  // Nodes are numbered from 1.
  Result<std::string_view> name = context.model.NodeName(int64_t{node} - 1);
  if (name && !name->empty()) return Word(*name);
  const std::string made = "node_" + std::to_string(node);
  context.Note("sequence \"" + std::string(sequence) + "\": node " + std::to_string(node) +
               " has no readable name; written as \"" + made + "\"");
  return made;
}

void AppendNodes(DecompileContext& context, std::string_view sequence, const SequenceRecord& s,
                 std::string& line) {
  if (s.entryNode == 0) return;
  if (s.entryNode == s.exitNode) {
    line += " node " + NodeWord(context, sequence, s.entryNode);
    return;
  }
  line += s.nodeFlags != 0 ? " rtransition " : " transition ";
  line += NodeWord(context, sequence, s.entryNode) + " " + NodeWord(context, sequence, s.exitNode);
}

// " {\n" and one line per event; the brace is closed here unless blends follow.
void AppendEvents(DecompileContext& context, const Rec<SequenceRecord>& seq, int sequence,
                  bool openBrace, std::string& text) {
  const LoadedModel& model = context.model;
  Result<RecordArray<EventRecord>> events = model.Events(seq);
  if (!events) {
    context.ReportProblem(events.error());
    return;
  }
  if (openBrace) text += " {\n";
  const int last = SequenceLastFrame(model, sequence);
  for (const Rec<EventRecord>& event : *events) {
    text += "  { event";
    const std::string_view eventName = model.NameOf(event, event->eventNameOffset);
    if (event->event != 0) {
      text += ' ';
      AppendInt(text, event->event);
    } else if (!eventName.empty()) {
      text += ' ';
      text += Word(eventName);
    }
    // The frame is rounded from the exact product: 10 x 0.35f is 3.49999994, frame 3, where a
    // product and sum rounded to single precision would make it 3.5 and frame 4.
    const int frame = TruncateToInt(static_cast<double>(last) * event->cycle + 0.5);
    const std::string_view options = model.WritableName(
        std::string_view(event->options, strnlen(event->options, sizeof event->options)));
    text += ' ';
    AppendInt(text, frame);
    if (!options.empty()) {
      text += " \"";
      text += options;
      text += '"';
    }
    text += " }\n";
  }
  if (seq->blendCount <= 1) text += "}\n";
}

// "  blend" for each axis of the grid with the sequence's own range (a reversed range stays
// reversed), over the pose parameter of that axis.
void AppendBlendAxis(const LoadedModel& model, int32_t param, float start, float end,
                     std::string& text) {
  if (param < 0) return;
  Result<RecordArray<PoseParameterRecord>> params = model.PoseParameters();
  Rec<PoseParameterRecord> p = params ? (*params)[param] : Rec<PoseParameterRecord>();
  text += StrPrintf("  blend %s %f %f\n", Word(model.NameOf(p, p->nameOffset)).c_str(), Num(start),
                    Num(end));
}

// The grid: its cells row by row, as the compiler fills its grid from the list, then
// "blendwidth" (the width of a row) and the axes.
void AppendBlends(DecompileContext& context, AnimationWriteState& state,
                  const Rec<SequenceRecord>& seq, std::string& text) {
  const LoadedModel& model = context.model;
  const SequenceRecord& s = *seq;
  Result<SequenceGrid> grid = SequenceGridOf(context, seq);
  if (!grid) context.ReportProblem(grid.error());
  for (int64_t y = 0; grid && y < grid->rows; ++y) {
    for (int64_t x = 0; x < grid->columns; ++x) {
      Result<int> animation = model.SequenceAnimation(seq, x, y);
      if (!animation) {
        context.ReportProblem(animation.error());
        continue;
      }
      // A cell whose animation is not written (the reason is logged) holds the bind pose.
      std::string reference = AnimationReference(context, state, *animation);
      if (reference.empty()) reference = BindPoseReference(context, state);
      if (reference.empty()) continue;  // no file to name
      text += ' ';
      text += Word(reference);
    }
  }
  text += "\n  blendwidth ";
  AppendInt(text, grid ? grid->columns : s.blendCount);
  text += '\n';
  AppendBlendAxis(model, s.paramIndex0, s.paramStart0, s.paramEnd0, text);
  AppendBlendAxis(model, s.paramIndex1, s.paramStart1, s.paramEnd1, text);
}

// The flags and options the compiled sequence holds beyond loop, activity and fps.
void AppendFlags(const SequenceRecord& s, std::string& text) {
  // "delta" also makes the sequence a post one; a delta applied before the others is
  // "predelta".
  const bool delta = (s.flags & kSequenceDelta) != 0, post = (s.flags & kSequencePost) != 0;
  if (delta) text += post ? " delta" : " predelta";
  if (post && !delta) text += " post";
  static constexpr struct {
    int32_t flag;
    const char* option;
  } kOptions[] = {{kSequenceAutoplay, " autoplay"},
                  {kSequenceSnap, " snap"},
                  {kSequenceRealtime, " realtime"},
                  {kSequenceHidden, " hidden"},
                  {kSequenceWorldSpace, " worldspace"}};
  for (const auto& o : kOptions)
    if (s.flags & o.flag) text += o.option;
  if (s.fadeInTime != kDefaultSequenceFade) text += StrPrintf(" fadein %2.3f", Num(s.fadeInTime));
  if (s.fadeOutTime != kDefaultSequenceFade)
    text += StrPrintf(" fadeout %2.3f", Num(s.fadeOutTime));
}

}  // namespace

void WriteSequence(DecompileContext& context, AnimationWriteState& state, TextWriter& qc,
                   int sequence) {
  const LoadedModel& model = context.model;
  Result<Rec<SequenceRecord>> record = model.Sequence(sequence);
  if (!record) {
    context.ReportProblem(record.error());
    return;
  }
  const Rec<SequenceRecord>& seq = *record;
  const SequenceRecord& s = *seq;
  const std::string_view label = model.SequenceLabel(seq);
  // A placeholder that a model including this one fills in: a name with no animation of its own.
  if (IsSequencePlaceholder(model, seq)) {
    qc.Write("$declaresequence \"" + std::string(label) + "\"\n");
    return;
  }

  Result<int> first = model.SequenceAnimation(seq, 0, 0);
  Result<Rec<AnimationRecord>> a0 =
      first ? model.Animation(*first) : Result<Rec<AnimationRecord>>(first.failure());
  const std::string_view a0Name = a0 ? model.AnimationName(*a0) : std::string_view();
  const bool inlineSequence =
      (!a0Name.empty() && a0Name.front() == '@') || WithoutAt(a0Name) == label;
  const bool blended = s.blendCount > 1;
  // A label whose offset lies outside the file reads as empty: the line still needs a name.
  const std::string name =
      label.empty() ? "sequence_" + std::to_string(sequence) : std::string(label);
  // The first sequence to name an inline animation makes it: the compiler names it "@" and the
  // sequence's name, and later references name it so, rather than its file, which the compiler
  // would read again into a copy of its own. Its rules and motion go with the first only.
  const bool makesInline = !blended && a0 && !a0Name.empty() && a0Name.front() == '@' &&
                           (*a0)->frameCount > 0 && !state.animationReferences.count(a0->pos);

  const std::string deltaName = WriteSequenceAnimations(context, state, qc, sequence);

  std::string options;
  if (s.flags & kSequenceLooping) options += " loop";
  const std::string_view activity = model.NameOf(seq, s.activityNameOffset);
  if (s.activityWeight != 0 && !activity.empty()) {
    // The compiler tells an activity from a file by its bare word: a quoted one is opened as a
    // file, so an activity is made a bare word.
    const std::string word = BareWord(activity, "");
    if (word != activity)
      context.AppendLog("Activity \"" + std::string(activity) + "\" is written as \"" + word +
                        "\": the compiler reads an activity as one bare word\r\n");
    options += ' ';
    options += word;
    options += ' ';
    AppendInt(options, s.activityWeight);
  }
  const float fps = SequenceFps(model, sequence);
  if (fps != 0.0f) options += StrPrintf(" fps %2.2f", Num(fps));
  AppendFlags(s, options);
  if (inlineSequence && a0 && ((*a0)->flags & kAnimationDelta)) {
    if (deltaName.empty())
      // The compiler cannot subtract from an animation without a name.
      context.Note("sequence \"" + name +
                   "\": its delta animation has no delta reference to subtract from; written "
                   "without \"subtract\"");
    else
      options += " subtract " + Word(deltaName) + " 0";
  }
  AppendNodes(context, name, s, options);
  // An inline animation has no "$animation" line: its motion and IK rules go with the
  // sequence.
  if (makesInline) options += AnimationRiggingOptions(context, *a0);
  if (blended) options += LogBlendedInlineRigging(context, seq);
  options += SequenceRiggingOptions(context, seq);

  std::string text = "$sequence " + Word(name);
  if (blended) {
    // The compiler takes the first word after the name for an animation, and its options apply
    // to animations already named: a blended sequence names its animations in the grid only,
    // first, and states its options after it.
    text += " {\n";
    AppendBlends(context, state, seq, text);
    if (!options.empty()) text += "  " + options.substr(1) + "\n";
    if (s.eventCount != 0) AppendEvents(context, seq, sequence, false, text);
    text += "}";
  } else {
    std::string reference = first ? AnimationReference(context, state, *first) : std::string();
    if (reference.empty()) {
      context.SkipRecord("sequence \"" + name +
                         "\": its animation cannot be read; the bind pose stands in for it");
      reference = BindPoseReference(context, state);
      if (reference.empty()) return;  // no file to name: no line
    }
    text += " \"" + reference + '"';
    if (makesInline && state.animationReferences.count(a0->pos))
      state.animationReferences[a0->pos] = "@" + name;
    text += options;
    if (s.eventCount != 0) AppendEvents(context, seq, sequence, true, text);
  }
  text += '\n';
  qc.Write(text);
}

void WriteBindPoseSequence(DecompileContext& context, AnimationWriteState& state, TextWriter& qc) {
  qc.Write("$sequence idle \"" + BindPoseReference(context, state) + "\" fps 30\n");
}

}  // namespace kw::qc
