// The settings file as the store writes it: values past the length limit are refused with a
// message both ways, a save of many values writes the file once (counted by inotify, as any
// program watching the folder would see it), and a lock file left by a killed save goes.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLockFile>
#include <filesystem>
#include <string>
#include <vector>

#include "app/QtSettingsStore.h"
#include "common/SettingsKeys.h"
#include "support/TempDir.h"

namespace kw {
namespace {

namespace k = settings;

struct Notices {
  std::vector<std::string> texts;
  SettingsNotice Handler() {
    return [this](const std::string& text) { texts.push_back(text); };
  }
};

QString Path(const std::string& path) {
  return QString::fromStdString(path);
}

TEST(SettingsLimit, AValueLongerThanTheLimitIsRefusedWithAMessage) {
  struct Case {
    size_t bytes;
    bool stored;
  } cases[] = {{kMaxStoredValueBytes, true}, {kMaxStoredValueBytes + 1, false}, {50u << 20, false}};
  for (const Case& c : cases) {
    test::TempDir temp;
    const std::string ini = temp.File("kilnworks.ini");
    Notices notices;
    {
      QtSettingsStore store(Path(ini), notices.Handler());
      store.WriteProfileString(k::kKilnworks, k::kAdditionalQc, "earlier");
      store.WriteProfileString(k::kKilnworks, k::kAdditionalQc, std::string(c.bytes, 'q'));
    }
    QtSettingsStore reread(Path(ini));
    const std::string now = reread.GetProfileString(k::kKilnworks, k::kAdditionalQc);
    EXPECT_EQ(now.size(), c.stored ? c.bytes : 7u) << c.bytes;
    EXPECT_EQ(notices.texts.size(), c.stored ? 0u : 1u) << c.bytes;
    if (!c.stored && !notices.texts.empty()) {
      EXPECT_NE(notices.texts[0].find("Kilnworks/Additional QC"), std::string::npos)
          << notices.texts[0];
    }
    EXPECT_LT(std::filesystem::file_size(ini), kMaxStoredValueBytes + 1024) << c.bytes;
  }
}

TEST(SettingsLimit, AnOverlongValueInTheFileReadsAsTheDefault) {
  test::TempDir temp;
  const std::string ini =
      temp.Write("kilnworks.ini", "[Kilnworks]\nShader=" + std::string(100000, 's') + "\n");
  Notices notices;
  QtSettingsStore store(Path(ini), notices.Handler());
  EXPECT_EQ(store.GetProfileString(k::kKilnworks, k::kShader, "VertexLitGeneric"),
            "VertexLitGeneric");
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_NE(notices.texts[0].find("Kilnworks/Shader"), std::string::npos) << notices.texts[0];
}

// The times a new file was renamed over the settings file while `writes` ran: QSettings replaces
// an existing file that way on each write of it.
template <class Writes>
int FileReplacements(const test::TempDir& temp, Writes writes) {
  const int watch = inotify_init1(IN_NONBLOCK);
  if (watch < 0) return -1;
  // The temporary's creation is watched too: inotify folds identical events that follow each
  // other into one, and the creations keep the renames apart.
  inotify_add_watch(watch, temp.str().c_str(), IN_MOVED_TO | IN_CREATE);
  writes();
  int count = 0;
  alignas(inotify_event) char buffer[64 * 1024];
  for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* at = buffer; at < buffer + got;) {
      auto* event = reinterpret_cast<inotify_event*>(at);
      if ((event->mask & IN_MOVED_TO) && event->len && std::string(event->name) == "kilnworks.ini")
        ++count;
      at += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  return count;
}

TEST(SettingsSave, ASaveOfManyValuesWritesTheFileOnce) {
  test::TempDir temp;
  QtSettingsStore store(Path(temp.File("kilnworks.ini")));
  store.WriteProfileInt(k::kKilnworks, k::kTabSelect, 1);  // the file exists from here on
  auto writeTwenty = [&store](const std::string& tag) {
    for (int i = 0; i < 10; ++i) {
      store.WriteProfileString(k::kKilnworks, "Text" + std::to_string(i), tag);
      store.WriteProfileInt(k::kKilnworks, "Number" + std::to_string(i), i);
    }
  };
  const int inOneSave = FileReplacements(temp, [&] {
    SettingsSave save(store);
    writeTwenty("a");
    SettingsSave nested(store);  // a page's own save inside the window's
  });
  const int oneByOne = FileReplacements(temp, [&] { writeTwenty("b"); });
  EXPECT_EQ(inOneSave, 1);
  EXPECT_EQ(oneByOne, 20);  // each write outside a save still reaches the file at once
  QtSettingsStore reread(Path(temp.File("kilnworks.ini")));
  EXPECT_EQ(reread.GetProfileString(k::kKilnworks, "Text9"), "b");
}

// A lock file as a save killed part-way leaves it: made by a process that is gone.
void LeaveLockOfAGoneProcess(const std::string& lockPath) {
  const pid_t child = fork();
  if (child == 0) {
    QLockFile lock(Path(lockPath));
    _exit(lock.lock() ? 0 : 1);  // _exit: the lock is never released
  }
  int status = 0;
  waitpid(child, &status, 0);
}

TEST(SettingsLock, ALockLeftByAKilledSaveIsRemovedAndALiveOneKept) {
  test::TempDir temp;
  const std::string ini = temp.File("kilnworks.ini");
  const std::string lockPath = ini + ".lock";
  LeaveLockOfAGoneProcess(lockPath);
  ASSERT_TRUE(std::filesystem::exists(lockPath));
  { QtSettingsStore store(Path(ini)); }
  EXPECT_FALSE(std::filesystem::exists(lockPath));

  QLockFile held(Path(lockPath));  // another running save holds it
  ASSERT_TRUE(held.lock());
  { QtSettingsStore store(Path(ini)); }
  EXPECT_TRUE(std::filesystem::exists(lockPath));
}

}  // namespace
}  // namespace kw
