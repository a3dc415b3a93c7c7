// The program and its window module: the program starts without any Qt library and runs the
// sub-commands that need no Qt by itself; the window and the sub-commands that need Qt (images,
// settings, tools) need the module, and without it they end with a message saying so instead of
// a crash or a silent exit.
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/RunKilnworks.h"
#include "support/TempDir.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw {
namespace {

using test::CommandRun;
using test::RunProcess;

class ProgramModuleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!KW_WINDOW_MODULE)
      GTEST_SKIP() << "this build links the window into the program (KW_WINDOW_MODULE is off, "
                      "as in the sanitizer build)";
    const char* path = std::getenv("KW_KILNWORKS");
    if (!path) GTEST_SKIP() << "KW_KILNWORKS is not set: run through ctest";
    program_ = path;
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("XDG_CONFIG_HOME", QString::fromStdString(dir_.File("config")));
  }

  // A copy of the program alone in a folder of its own: no module beside it or in ../lib.
  std::string ProgramWithoutModule() const {
    const std::string copy = dir_.File("bin/kilnworks");
    std::filesystem::create_directories(dir_.File("bin"));
    std::filesystem::copy_file(program_, copy);
    return copy;
  }

  test::TempDir dir_;
  std::string program_;
  QProcessEnvironment environment_;
};

#ifdef __linux__
// What keeps the command line quick to start: the loader lists the program's libraries (as ldd
// does) without running it. The C++ runtime is shared with the module, never linked in.
TEST_F(ProgramModuleTest, TheProgramLoadsNoQtNorImageLibraries) {
  QProcessEnvironment trace = environment_;
  trace.insert("LD_TRACE_LOADED_OBJECTS", "1");
  const CommandRun run = RunProcess(program_, {}, trace);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("libstdc++"), std::string::npos) << run.out;
  for (const char* library : {"libQt6", "libfreeimage"})
    EXPECT_EQ(run.out.find(library), std::string::npos) << library << " in\n" << run.out;
}
#endif

TEST_F(ProgramModuleTest, WindowFreeCommandsRunWithoutTheModule) {
  const std::string program = ProgramWithoutModule();
  const CommandRun version = RunProcess(program, {"--version"}, environment_);
  EXPECT_EQ(version.exitCode, 0) << version.err;
  EXPECT_EQ(version.out, "Kilnworks Version 0.4a\n");

  const std::string smd = dir_.Write("box.smd",
                                     "version 1\nnodes\n0 \"root\" -1\nend\nskeleton\ntime 0\n"
                                     "0 0 0 0 0 0 0\nend\ntriangles\nstone\n"
                                     "0 0 0 0 0 0 1 0 0\n0 1 0 0 0 0 1 1 0\n"
                                     "0 0 1 0 0 0 1 0 1\nend\n");
  const CommandRun info =
      RunProcess(program, {"smd-info", QString::fromStdString(smd)}, environment_);
  EXPECT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("stone"), std::string::npos) << info.out;
}

// decompile needs neither the module nor a display: not beside the program, or there and not a
// library, it decompiles all the same, and what needs the module says it cannot be loaded.
TEST_F(ProgramModuleTest, DecompileRunsWithoutTheModuleAndWithoutADisplay) {
  const std::string program = ProgramWithoutModule();
  QProcessEnvironment bare = environment_;
  for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    bare.remove(display);
  test::ModelDescription model;
  model.textures = {{"skin"}};
  test::MdlMesh mesh;
  mesh.vertices = {test::MakeVertex({0, 0, 0}), test::MakeVertex({1, 0, 0}),
                   test::MakeVertex({0, 1, 0})};
  mesh.triangles = {{0, 1, 2}};
  model.bodyParts = {
      test::MdlBodyPart{.models = {test::MdlModel{.name = "hull", .meshes = {mesh}}}}};
  const std::string mdl = test::WriteModel(model, dir_.File("in"), "crate");
  for (const bool unloadable : {false, true}) {
    SCOPED_TRACE(unloadable ? "a module that is not a library" : "no module");
    if (unloadable) {
      dir_.Write("bin/" KW_WINDOW_MODULE_FILE, "not a library");
      dir_.Write("bin/" KW_QTCORE_MODULE_FILE, "not a library");
    }
    const std::string out = dir_.File(unloadable ? "out2" : "out1");
    const CommandRun run = RunProcess(
        program, {"decompile", QString::fromStdString(mdl), "-o", QString::fromStdString(out)},
        bare);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("\nDecompiled " + mdl + " into " + out + "\n"), std::string::npos)
        << run.out;
    EXPECT_TRUE(std::filesystem::exists(out + "/hull.smd"));
    const CommandRun tga = RunProcess(program, {"tga", "a.png", "-o", "x"}, bare);
    EXPECT_EQ(tga.exitCode, 1);
    EXPECT_NE(tga.err.find("need the module kilnworks-window, which cannot be loaded"),
              std::string::npos)
        << tga.err;
  }
}

// Each of them needs a module; the message names it and the exit status is 1. (A usage error
// or --help of an image command is answered without the module.)
TEST_F(ProgramModuleTest, WhatNeedsTheModuleSaysItIsMissing) {
  const std::string program = ProgramWithoutModule();
  QProcessEnvironment offscreen = environment_;
  offscreen.insert("QT_QPA_PLATFORM", "offscreen");
  const struct {
    QStringList arguments;
    const char* module;
  } cases[] = {
      {{}, "kilnworks-window"},
      {{"-style", "fusion"}, "kilnworks-window"},
      {{"tga", "a.png", "-o", "out"}, "kilnworks-window"},
      {{"vtex", "a.png"}, "kilnworks-window"},
      {{"vtf-export", "a.vtf", "a.tga"}, "kilnworks-window"},
      {{"compile-qc", "a.qc"}, "kilnworks-qtcore"},
      {{"qc", "a.sc"}, "kilnworks-qtcore"},
      {{"roundtrip", "a.mdl"}, "kilnworks-qtcore"},
  };
  for (const auto& c : cases) {
    const CommandRun run = RunProcess(program, c.arguments, offscreen);
    EXPECT_EQ(run.exitCode, 1) << c.arguments.join(' ').toStdString();
    EXPECT_NE(run.err.find(std::string("need the module ") + c.module + ", which cannot be loaded"),
              std::string::npos)
        << c.arguments.join(' ').toStdString() << ": " << run.err;
  }
  const CommandRun help = RunProcess(program, {"tga", "--help"}, offscreen);
  EXPECT_EQ(help.exitCode, 0) << help.err;
  EXPECT_EQ(help.out.rfind("Usage: kilnworks tga IMAGE", 0), 0u) << help.out;
  const CommandRun usage =
      RunProcess(program, {"vtf-export", "a.vtf", "b.png", "--sdk"}, offscreen);
  EXPECT_EQ(usage.exitCode, 2) << usage.err;
  EXPECT_EQ(usage.err.rfind("vtf-export: --sdk needs a value (DIR)\n", 0), 0u) << usage.err;
}

}  // namespace
}  // namespace kw
