/*
 * Exercises JsonFilePreferences through real files and checks what survives on disk. The usual
 * path is to change values in one store, then build a second store on the same path, which can
 * only know what was saved. Tests that count or break writes give the constructor a function that
 * receives the device and the bytes and returns the count written. Planted files are put in place
 * before the store that must cope with them is constructed. Outside the coalescing test a change
 * is expected on disk as soon as the setter returns.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/JsonFilePreferences.h"
#include "support/SmallTmpfs.h"

namespace duovella {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  // The fixture does not create the config folder. Tests that save first rely on the store to make
  // it, while tests that plant a file before any save have to call mkpath themselves.
  QString path() const { return dir.filePath(QStringLiteral("config/preferences.json")); }
  // Returns bare file names, so callers must prepend the config folder again to open one. A
  // missing folder gives an empty list.
  QStringList asideFiles() const {
    return QDir(dir.filePath(QStringLiteral("config"))).entryList({QStringLiteral("preferences.json.corrupt-*")});
  }
  // Deleted with its contents when the fixture goes, and gtest builds a new fixture for each test.
  // Cases looped inside one test share it, so those loops clear the file or folder themselves.
  QTemporaryDir dir;
};

enum class Kind { string, boolean, number, integer, data };

struct TypedCase {
  const char* name;
  Kind kind;
  // Both functions use the key "k", because the test also probes that key through readsAsKind.
  std::function<void(Preferences&)> write;
  std::function<bool(const Preferences&)> readsBack;
};

std::vector<TypedCase> typedCases() {
  // Mixes quotes and a backslash, which JSON must escape, with characters outside the basic plane,
  // which take two UTF-16 units each.
  const QString text = QStringLiteral("我 ☁️ \"quoted\" \\ 🧋");
  // Holds the byte values 0 to 255 once each, including NUL and sequences that are not valid
  // UTF-8, so storing the bytes as plain text would damage them.
  const QByteArray bytes = [] {
    QByteArray all;
    for (int i = 0; i < 256; ++i) all.append(char(i));
    return all;
  }();
  // The values are ones a plain JSON number would lose. The largest qint64, 9223372036854775807,
  // rounds to 9223372036854775808 as a double, and JSON has no infinity or NaN. The getters return
  // optionals, so comparing with false or a number also fails when the key is absent. NaN never
  // equals itself and therefore needs isnan.
  return {
      {"text", Kind::string, [=](Preferences& p) { p.setString("k", text); },
       [=](const Preferences& p) { return p.string("k") == text; }},
      {"empty text", Kind::string, [](Preferences& p) { p.setString("k", QString()); },
       [](const Preferences& p) { return p.string("k") == QString(); }},
      {"false", Kind::boolean, [](Preferences& p) { p.setBoolean("k", false); },
       [](const Preferences& p) { return p.boolean("k") == false; }},
      {"double", Kind::number, [](Preferences& p) { p.setNumber("k", 0.1 + 0.2); },
       [](const Preferences& p) { return p.number("k") == 0.1 + 0.2; }},
      {"tiny double", Kind::number, [](Preferences& p) { p.setNumber("k", 4.9e-324); },
       [](const Preferences& p) { return p.number("k") == 4.9e-324; }},
      {"infinite double", Kind::number, [](Preferences& p) { p.setNumber("k", -INFINITY); },
       [](const Preferences& p) { return p.number("k") == -INFINITY; }},
      {"nan", Kind::number, [](Preferences& p) { p.setNumber("k", std::nan("")); },
       [](const Preferences& p) { return p.number("k") && std::isnan(*p.number("k")); }},
      {"largest integer", Kind::integer, [](Preferences& p) { p.setInteger("k", std::numeric_limits<qint64>::max()); },
       [](const Preferences& p) { return p.integer("k") == std::numeric_limits<qint64>::max(); }},
      {"smallest integer", Kind::integer, [](Preferences& p) { p.setInteger("k", std::numeric_limits<qint64>::min()); },
       [](const Preferences& p) { return p.integer("k") == std::numeric_limits<qint64>::min(); }},
      {"binary data", Kind::data, [=](Preferences& p) { p.setData("k", bytes); },
       [=](const Preferences& p) { return p.data("k") == bytes; }},
  };
}

// Reports only whether the getter for that kind finds a value under "k", so a getter that
// converted from another type would show up here.
bool readsAsKind(const Preferences& p, Kind kind) {
  switch (kind) {
    case Kind::string:
      return p.string("k").has_value();
    case Kind::boolean:
      return p.boolean("k").has_value();
    case Kind::number:
      return p.number("k").has_value();
    case Kind::integer:
      return p.integer("k").has_value();
    case Kind::data:
      return p.data("k").has_value();
  }
  return false;
}

TEST_F(PreferencesTest, EveryTypeSurvivesARelaunchAndReadsAbsentAsAnyOtherType) {
  for (const TypedCase& c : typedCases()) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's file. On the first pass there is none, and the failed removal is
    // harmless.
    QFile::remove(path());
    {
      JsonFilePreferences preferences(path());
      c.write(preferences);
      EXPECT_TRUE(c.readsBack(preferences));
      EXPECT_TRUE(preferences.lastWriteSucceeded());
    }
    JsonFilePreferences relaunched(path());
    EXPECT_TRUE(c.readsBack(relaunched));
    EXPECT_TRUE(relaunched.contains("k"));
    // For "largest integer", integer() must find a value and the other four getters must not, so
    // even number() may not read an integer.
    for (Kind other : {Kind::string, Kind::boolean, Kind::number, Kind::integer, Kind::data})
      EXPECT_EQ(readsAsKind(relaunched, other), other == c.kind) << int(other);
  }
}

TEST_F(PreferencesTest, MissingKeysReadAbsentAndRemoveIsPersisted) {
  JsonFilePreferences preferences(path());
  EXPECT_FALSE(preferences.string("nothing"));
  EXPECT_FALSE(preferences.contains("nothing"));
  preferences.setString("a", "1");
  preferences.setString("b", "2");
  preferences.remove("a");
  // Removing a key that was never set must leave the other entries alone.
  preferences.remove("never-there");
  // The first store is still alive here, so the changes must have reached the disk during the
  // calls and not in its destructor.
  JsonFilePreferences relaunched(path());
  EXPECT_FALSE(relaunched.string("a"));
  EXPECT_EQ(relaunched.string("b"), QStringLiteral("2"));
}

// The types share one set of keys: after the integer 7 is stored under "k", the earlier text must
// be gone and not sit beside it.
TEST_F(PreferencesTest, ANewValueReplacesTheOldOneWhateverItsType) {
  JsonFilePreferences preferences(path());
  preferences.setString("k", "text");
  preferences.setInteger("k", 7);
  EXPECT_FALSE(preferences.string("k"));
  EXPECT_EQ(preferences.integer("k"), 7);
}

TEST_F(PreferencesTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  // Four ways to be unusable: JSON cut off midway, a root that is an array, a "values" that is not
  // an object, and bytes that are not JSON.
  const QList<QByteArray> unreadable = {"{\"values\": {\"k\": ", "[1,2,3]", "{\"values\": 5}", "\xff\xfe garbage"};
  for (const QByteArray& content : unreadable) {
    SCOPED_TRACE(content.toStdString());
    // Without a clean folder the copy set aside in the previous round would still be there, and
    // the count of exactly one would fail.
    QDir(dir.filePath("config")).removeRecursively();
    QDir().mkpath(dir.filePath("config"));
    {
      QFile file(path());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    JsonFilePreferences preferences(path());
    EXPECT_FALSE(preferences.contains("k"));
    // Saving after the bad file was met shows that the new document goes to the normal path while
    // the copy set aside keeps its original bytes.
    preferences.setBoolean("fresh", true);

    const QStringList aside = asideFiles();
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.filePath("config/" + aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), content);
    EXPECT_EQ(JsonFilePreferences(path()).boolean("fresh"), true);
  }
}

TEST_F(PreferencesTest, EntriesOfUnknownShapeAreSkippedWithoutLosingTheRest) {
  QDir().mkpath(dir.filePath("config"));
  {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The document itself is valid, so only entries are judged. "bad" is not an object, "untyped"
    // lacks a type, and "wrongValue" starts with digits but is no integer, so reading it as 12
    // would be wrong. Because the file as a whole is readable, nothing may be set aside.
    file.write(R"({"version":1,"values":{"bad":5,"untyped":{"value":"x"},)"
               R"("ok":{"type":"string","value":"yes"},"wrongValue":{"type":"integer","value":"12abc"}}})");
  }
  JsonFilePreferences preferences(path());
  EXPECT_EQ(preferences.string("ok"), QStringLiteral("yes"));
  EXPECT_FALSE(preferences.contains("bad"));
  EXPECT_FALSE(preferences.integer("wrongValue"));
  EXPECT_TRUE(asideFiles().isEmpty());
}

TEST_F(PreferencesTest, WritesLeaveNoTemporaryFilesBehind) {
  JsonFilePreferences preferences(path());
  // Coalescing is off, so these are twenty separate saves, and one leaked temporary file from any
  // of them would appear in the listing.
  for (int i = 0; i < 20; ++i) preferences.setInteger(QString::number(i), i);
  EXPECT_EQ(QDir(dir.filePath("config")).entryList(QDir::Files), QStringList{"preferences.json"});
}

// Everything the file on disk holds, read back by a new store as the next start would.
QStringList keysOnDisk(const QString& path) {
  JsonFilePreferences relaunched(path);
  QStringList keys;
  // Probes just these three keys in this order, so expected lists must be alphabetical and another
  // key on disk would go unnoticed.
  for (const char* key : {"a", "b", "c"})
    if (relaunched.contains(key)) keys.append(key);
  return keys;
}

TEST_F(PreferencesTest, AWriteThatStopsPartWayKeepsTheOldFileAndTheNextSaveWritesEverything) {
  struct Case {
    const char* name;
    // Writes part of the bytes and returns what the device would report.
    std::function<qint64(QIODevice&, const QByteArray&)> failingWrite;
  };
  // A failure can show as a count below the size, as -1 after bytes already went out, or as 0. The
  // store must treat all three as a failed save.
  const std::vector<Case> cases = {
      {"short count",
       [](QIODevice& file, const QByteArray& bytes) { return file.write(bytes.left(bytes.size() / 2)); }},
      {"error after part",
       [](QIODevice& file, const QByteArray& bytes) {
         file.write(bytes.left(bytes.size() / 2));
         return qint64(-1);
       }},
      {"nothing written", [](QIODevice&, const QByteArray&) { return qint64(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(dir.filePath("config")).removeRecursively();
    // Declared before the store because the store's write function refers to it and must not
    // outlive it.
    bool failing = false;
    JsonFilePreferences preferences(path(), [&](QIODevice& file, const QByteArray& bytes) {
      return failing ? c.failingWrite(file, bytes) : file.write(bytes);
    });
    preferences.setString("a", "kept");
    ASSERT_TRUE(preferences.lastWriteSucceeded());

    failing = true;
    preferences.setString("b", QString(4000, u'b'));
    EXPECT_FALSE(preferences.lastWriteSucceeded());
    // The failed save does not roll back memory: "b" stays readable in this store while the disk
    // still holds only "a".
    EXPECT_EQ(preferences.string("b"), QString(4000, u'b'));
    EXPECT_EQ(keysOnDisk(path()), QStringList{"a"});
    EXPECT_EQ(QDir(dir.filePath("config")).entryList(QDir::Files), QStringList{"preferences.json"});

    failing = false;
    // Only "c" changes now, yet "b" must reach the disk too, which works because a save writes the
    // whole document and not just the latest change.
    preferences.setString("c", "later");
    EXPECT_TRUE(preferences.lastWriteSucceeded());
    EXPECT_EQ(keysOnDisk(path()), (QStringList{"a", "b", "c"}));
  }
}

TEST_F(PreferencesTest, CoalescedChangesOfOneTurnGoToDiskInOneWriteAndNoneIsLost) {
  int writes = 0;
  auto counting = [&](QIODevice& file, const QByteArray& bytes) {
    ++writes;
    return file.write(bytes);
  };
  {
    JsonFilePreferences preferences(path(), counting);
    preferences.setCoalescing(true);
    preferences.setString("a", "1");
    preferences.setBoolean("b", true);
    preferences.setString("a", "2");
    preferences.setInteger("c", 3);
    preferences.remove("b");
    // Five changes are pending and reads already reflect them, but no file exists until the event
    // loop runs. The single write then holds a = "2" and c = 3, and "b" never reaches the disk.
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(preferences.string("a"), QStringLiteral("2"));
    EXPECT_FALSE(preferences.contains("b"));
    EXPECT_FALSE(QFile::exists(path()));

    QCoreApplication::processEvents();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(keysOnDisk(path()), (QStringList{"a", "c"}));

    // A later turn writes again; changes left when the store goes are written as it goes.
    preferences.setString("b", "later");
    QCoreApplication::processEvents();
    EXPECT_EQ(writes, 2);
    preferences.remove("c");
  }
  EXPECT_EQ(writes, 3);
  JsonFilePreferences relaunched(path());
  EXPECT_EQ(relaunched.string("a"), QStringLiteral("2"));
  EXPECT_EQ(relaunched.string("b"), QStringLiteral("later"));
  EXPECT_FALSE(relaunched.contains("c"));
}

// The write count goes 1 for the first "1", still 1 for the repeat, 2 for the failed "2" and 3 for
// its retry. If the failed document were remembered as saved, the retry would be skipped and the
// disk would keep "1".
TEST_F(PreferencesTest, TheSameDocumentIsNotWrittenTwiceUnlessTheLastWriteFailed) {
  int writes = 0;
  bool failing = false;
  JsonFilePreferences preferences(path(), [&](QIODevice& file, const QByteArray& bytes) {
    ++writes;
    return failing ? qint64(0) : file.write(bytes);
  });
  preferences.setString("a", "1");
  preferences.setString("a", "1");
  EXPECT_EQ(writes, 1);
  failing = true;
  preferences.setString("a", "2");
  EXPECT_FALSE(preferences.lastWriteSucceeded());
  failing = false;
  preferences.setString("a", "2");
  EXPECT_EQ(writes, 3);
  EXPECT_TRUE(preferences.lastWriteSucceeded());
  EXPECT_EQ(JsonFilePreferences(path()).string("a"), QStringLiteral("2"));
}

TEST(PreferencesFullDisk, ASaveOnAFullFileSystemKeepsTheOldFileWhole) {
  testing::SmallTmpfs disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  const QString path = disk.filePath(QStringLiteral("preferences.json"));
  JsonFilePreferences preferences(path);
  preferences.setString("a", "kept");
  ASSERT_TRUE(preferences.lastWriteSucceeded());

  // Uses up the remaining space and returns the path of the file doing so, which is removed later
  // to let saves succeed again.
  const QString filler = disk.fill();
  preferences.setString("b", QString(6000, u'b'));
  EXPECT_FALSE(preferences.lastWriteSucceeded());
  EXPECT_EQ(preferences.string("b"), QString(6000, u'b'));
  EXPECT_EQ(keysOnDisk(path), QStringList{"a"});

  QFile::remove(filler);
  preferences.setString("c", "later");
  EXPECT_TRUE(preferences.lastWriteSucceeded());
  EXPECT_EQ(keysOnDisk(path), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(QDir(disk.filePath(QString())).entryList(QDir::Files), QStringList{"preferences.json"});
}

TEST_F(PreferencesTest, TemporaryFilesOfAnUnfinishedSaveAreRemovedAtTheNextStart) {
  {
    JsonFilePreferences preferences(path());
    preferences.setString("a", "kept");
  }
  const QDir config(dir.filePath("config"));
  // A leftover is recognised by the store's file name, a dot and exactly six characters. The names
  // in the next list break that rule with four or seven characters, a longer suffix or a different
  // base name.
  const QStringList leftovers = {"preferences.json.Ab3xYz", "preferences.json.000000"};
  // Files that only look alike belong to someone else, or are the kept corrupt copies.
  const QStringList others = {"preferences.json.corrupt-1700000000000", "preferences.json.Ab3x", "other.json.Ab3xYz",
                              "preferences.json.Ab3xYz7"};
  for (const QString& name : leftovers + others) {
    QFile file(config.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"values\":");
  }
  JsonFilePreferences relaunched(path());
  EXPECT_EQ(relaunched.string("a"), QStringLiteral("kept"));
  QStringList expected = others;
  expected.append("preferences.json");
  // Both lists are sorted the same way because the folder listing may order names by other rules
  // than QStringList does.
  expected.sort();
  QStringList found = config.entryList(QDir::Files);
  found.sort();
  EXPECT_EQ(found, expected);
}

TEST(PreferencesDefaultPath, LivesInTheApplicationConfigFolder) {
  EXPECT_TRUE(JsonFilePreferences::defaultPath().endsWith(QStringLiteral("/preferences.json")));
  EXPECT_TRUE(JsonFilePreferences::defaultPath().startsWith(
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
}

}  // namespace
}  // namespace duovella
