// The checks every decompiled folder must pass, whatever model it came from (the hostile-model
// sweeps, the decompile fuzz target, the name tests): the QC read word by word as the compiler
// reads it, and what compiling it would open. Standard C++ only, so that the fuzz targets use it.
#pragma once

#include <string>
#include <vector>

namespace kw::test {

// One word of a QC line as the compiler splits it: a word in double quotes is taken whole.
struct QcWord {
  std::string text;
  bool quoted = false;
  bool closed = true;  // a quoted word whose closing quote is on the line
};

// The words of one line; a "//" outside quotes ends it.
std::vector<QcWord> QcWordsOf(const std::string& line);

struct QcCheck {
  std::vector<std::string> problems;  // words, shapes and paths, one line each
  std::vector<std::string> missing;   // files the QC names that are not in the folder
};

// What is wrong with the decompile in `outputFolder` (its "hollowcast.qc"); nothing when the
// folder passes:
// - every line has its quotes in pairs and no control character but the tab, and no bare word
//   holds a double quote or a byte outside printable ASCII (the sequences' and the model's key
//   values, copied as the model stores them, aside);
// - "$cd" names the folder's absolute path; "$modelname" stays inside the models folder;
// - the lines keep their shape ("$animation NAME \"FILE\"", "$sequence NAME \"FILE\"" or a
//   block, "$ikchain NAME BONE knee X Y Z", "$poseparameter NAME MIN MAX"), so a name that
//   holds a space or a quote cannot have become options of its line;
// - "subtract", "node", "transition" and "rtransition" are followed by names that are not empty;
// - every file the QC names ("$model", "studio", "replacemodel", "flexfile", "$animation",
//   "$sequence", "$collisionmodel", "$collisionjoints", "$proceduralbones") is a plain name of a
//   regular file in the folder itself: no folder part, no "..", no absolute path (a problem),
//   and is there (else it is missing). A sequence names an animation by its "$animation" name,
//   or an earlier sequence's own animation by "@" and that sequence's name.
QcCheck CheckDecompiledQc(const std::string& outputFolder);

}  // namespace kw::test
