// The animation files of a job written side by side: the files the job's one walk
// (AnimationPlan) lists, each formatted and written to its temporary by a helper, the largest
// first, a task per file. The QC's walk takes each file in its turn and renames it into place
// and logs it, so that the log, the QC and every file are those of one thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Result.h"
#include "common/TextWriter.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/anim/AnimationSmd.h"
#include "decompiler/work/TasksAhead.h"

namespace kw {

class AnimationFilesAhead {
 public:
  struct File {
    int animation = 0;
    int64_t record = 0;  // the position of its animation record
    std::string name;    // from the job's table, ".smd" included
    AnimationFileBound bound;
    // Made by the task:
    std::unique_ptr<TextWriter> writer;  // none when the file could not be created
    std::string nameAsWritten;
    Status written = Ok();
  };

  // The files in the order the QC's walk meets them. Nothing is started (null) without
  // helpers, with fewer than two files, or when the most they can hold together passes half of
  // what is left of the job's budget: the walk then writes each file when it meets it, and
  // whether a file still fits is decided in that order, as with one thread.
  static std::unique_ptr<AnimationFilesAhead> Start(const DecompileContext& context,
                                                    std::vector<File> files, unsigned helpers);
  AnimationFilesAhead(const DecompileContext& context, std::vector<File> files, unsigned helpers);
  AnimationFilesAhead(const AnimationFilesAhead&) = delete;
  AnimationFilesAhead& operator=(const AnimationFilesAhead&) = delete;

  // The file of the record at `record` once its task has ended (run here when no helper has
  // begun it); null for a record not planned, which the walk then writes itself.
  File* Take(int64_t record);

 private:
  void Write(File& file, unsigned ownHelpers) const;

  const DecompileContext& context_;
  // The tasks end before the files they write into go.
  std::vector<File> files_;
  std::map<int64_t, size_t> byRecord_;
  std::unique_ptr<TasksAhead> tasks_;
};

}  // namespace kw
