// GenerateQc: turns the model project into a QC script for studiomdl, written next to the
// reference SMD, with the warnings and refusals shown through the Prompts port.
#pragma once

#include <string>
#include <string_view>

namespace kw {

class IniDocument;
class ModelItemLists;
class Prompts;
class SettingsStore;
struct ModelOptions;
struct ModelProject;

// Everything a model compile reads or writes, by reference. The page builds it from its
// ModelPageContext; the command line from its own objects.
struct ModelCompileContext {
  ModelProject& project;
  ModelOptions& options;
  ModelItemLists& lists;
  SettingsStore& settings;
  IniDocument& document;
  Prompts& prompts;
};

// The reference SMD with slashes, its file name's extension replaced by "qc"; a file name
// without an extension gets ".qc" appended. Folders are never touched.
std::string QcPathFor(std::string_view referenceSmd);
// The reference SMD's file name after the last forward slash past position 0 (after turning
// backslashes into slashes).
std::string BodyFileNameFor(std::string_view referenceSmd);

// Stores the project (StoreProject), empties statusLog, validates, and writes the QC. (The page
// makes its status window the tool output relay's target itself as it calls this.) True when the
// whole script was written; qcPath then holds its path. False after a message through prompts
// (nothing written on a validation refusal; the first blocks stay in the file after "No
// Sequences Specified").
bool GenerateQc(ModelCompileContext& context, std::string& statusLog, std::string& qcPath);

// The script GenerateQc would write now, in text (its "\r\n" line ends), and the path it would
// have; nothing is written or stored. Its refusals and warnings go through prompts as a compile's
// do. True when the script is whole; false after a refusal (text then holds the blocks before it).
bool PreviewQc(ModelCompileContext& context, std::string& text, std::string& qcPath);

}  // namespace kw
