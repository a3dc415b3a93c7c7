// The objects that live for the whole run and that pages share. The application owns them all
// and hands this bundle of references to every page; nothing is reached through globals.
#pragma once

namespace kw {

class SettingsStore;
class Prompts;
class Shell;
struct ModelOptions;
struct ModelProject;
class ModelItemLists;
class IniDocument;

struct PageContext {
  SettingsStore& settings;
  Prompts& prompts;
  Shell& shell;
  ModelOptions& modelOptions;
  ModelProject& project;
  ModelItemLists& itemLists;
  IniDocument& projectDocument;
};

}  // namespace kw
