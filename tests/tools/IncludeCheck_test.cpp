/*
 * Holds the include check to its rules: ParseLayerTable reads the layer table out of a Markdown
 * text, and CheckIncludes walks a source tree with it and returns findings and a file count. The
 * fixture writes a small tree that passes into a temporary folder; tests then add one bad file at
 * a time or spoil the table, and compare the printed text. The last two tests read from disk
 * instead, one a prepared tree with known offences, the other the project's own architecture
 * document.
 */
#include "IncludeCheck.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/TestSupport.h"

namespace {

// The table stands between other text, so the parser has to find its section first. A dash means
// no folders and "every folder" lifts the limit; chart/ is the one row closed to both widgets and
// settings.
const char* const FixtureDoc = R"(# Map

### The layer table

Some words.

| folder | may include | widgets | settings |
|---|---|---|---|
| `platform/` | — | yes | no |
| `components/` | `platform/` | yes | yes |
| `controls/` | `components/`, `platform/` | yes | no |
| `chart/` | `components/`, `platform/` | no | no (worker threads) |
| `app/` | every folder | yes | yes |

## Next section
)";

// A small source tree that keeps the table, and a stand-in for Qt's
// QtWidgets header folder.
class IncludeCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(Dir.path()).mkpath("QtWidgets"));
    // An empty file will do, since with no content to read it is the name that makes <QWidget> a
    // Qt Widgets header.
    ASSERT_TRUE(WriteFileBytes(Dir.path() + "/QtWidgets/QWidget", ""));
    Write("platform/Base.h", "#pragma once\n#include <QString>\n");
    Write("components/Util.h", "#pragma once\n#include \"platform/Base.h\"\n");
    Write("components/sub/Local.h", "#pragma once\n");
    // "Local.h" has no folder part and lies beside the including file, so it must count as
    // components/ and not as a folder of its own.
    Write("components/sub/Deep.cpp", "#include \"Local.h\"\n#include \"components/Util.h\"\n");
    Write("chart/Core.h", "#pragma once\n#include <QPainter>\n#include \"components/Util.h\"\n");
    // The upward include is commented out; a check that read comments as code would report it and
    // the passing tree would fail.
    Write("chart/Core.cpp", "#include \"chart/Core.h\"\n// #include \"app/Main.h\"\n");
    Write("controls/Edit.h", "#pragma once\n#include <QWidget>\n#include \"components/Util.h\"\n");
    Write("app/Main.h", "#pragma once\n#include \"controls/Edit.h\"\n#include \"chart/Core.h\"\n");
  }

  // Makes the folders on the way, so a case can name a folder that does not exist yet. A failed
  // ASSERT in here leaves this helper only, not the test that called it.
  void Write(const QString& rel, const QByteArray& text) {
    const QString path = Src() + rel;
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(WriteFileBytes(path, text)) << rel.toStdString();
  }
  QString Src() const { return Dir.path() + "/src/"; }

  std::vector<TIncludeFinding> Check(const QString& doc = FixtureDoc) const {
    return CheckIncludes(ParseLayerTable(doc), Src(), Dir.path() + "/QtWidgets").Findings;
  }

  QTemporaryDir Dir;
};

TEST_F(IncludeCheckTest, TreeThatKeepsTheTablePasses) {
  const TIncludeCheckResult result = CheckIncludes(ParseLayerTable(FixtureDoc), Src(), Dir.path() + "/QtWidgets");
  // The message calls front(), which is evaluated on failure alone, when the list has an entry.
  EXPECT_TRUE(result.Findings.empty()) << result.Findings.front().Text().toStdString();
  // One file in platform/, three in components/, two in chart/ and one each in controls/ and app/
  // make eight; a skipped subfolder would show here.
  EXPECT_EQ(result.Files, 8);
}

struct TBadInclude {
  const char* Name;
  const char* File;
  const char* Text;
  const char* Finding;  // the whole line the check prints
};

TEST_F(IncludeCheckTest, IncludeAgainstTheTableIsNamedWithFileAndLine) {
  const TBadInclude cases[] = {
      {"UpwardInclude", "components/Up.cpp", "#include \"components/Util.h\"\n\n#include \"app/Main.h\"\n",
       "src/components/Up.cpp:3: components/ may not include app/ (app/Main.h): against the layer table"},
      {"UpwardThroughARelativePath", "platform/Rel.cpp", "#include \"../chart/Core.h\"\n",
       "src/platform/Rel.cpp:1: platform/ may not include chart/ (../chart/Core.h): against the layer table"},
      {"WidgetFolderInWidgetFreeFolder", "chart/Menu.cpp",
       "#include \"chart/Core.h\"\n  #  include \"controls/Edit.h\"\n",
       "src/chart/Menu.cpp:2: chart/ is widget-free and may not include the widget folder controls/ (controls/Edit.h)"},
      {"QtWidgetsHeaderInWidgetFreeFolder", "chart/View.cpp", "#include <QWidget>\n",
       "src/chart/View.cpp:1: chart/ is widget-free and may not include the Qt Widgets header <QWidget>"},
      {"QtWidgetsModuleInWidgetFreeFolder", "chart/All.h", "#pragma once\n#include <QtWidgets/QPushButton>\n",
       "src/chart/All.h:2: chart/ is widget-free and may not include the Qt Widgets header <QtWidgets/QPushButton>"},
      {"FolderWithoutRow", "screening/Scan.cpp", "#include \"platform/Base.h\"\n",
       "src/screening/: folder has no row in the layer table"},
  };
  for (const TBadInclude& c : cases) {
    SCOPED_TRACE(c.Name);
    Write(c.File, c.Text);
    const auto findings = Check();
    // Exactly one finding: the bad file is reported once and the good tree around it stays silent.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].Text().toStdString(), c.Finding);
    // The next case needs the passing tree again, so the bad file goes.
    ASSERT_TRUE(QFile::remove(Src() + c.File));
    // This finding is about the folder, not the file, so the folder without a row is removed as
    // well.
    if (QString(c.File).startsWith("screening/")) QDir(Src() + "screening").removeRecursively();
  }
}

TEST_F(IncludeCheckTest, UnreadableTableFailsTheCheck) {
  // The last two cases replace a single row of the good document, so the error must come from that
  // row.
  const struct {
    const char* Name;
    QString Doc;
    const char* Error;
  } cases[] = {
      {"NoSection", "# Map\n", "no section \"The layer table\""},
      {"OtherColumns", "### The layer table\n\n| folder | uses |\n|---|---|\n| `a/` | — |\n",
       "the layer table's columns are not: folder | may include | widgets | settings"},
      {"NoSettingsColumn",
       "### The layer table\n\n| folder | may include | widgets |\n|---|---|---|\n| `a/` | — | yes |\n",
       "the layer table's columns are not: folder | may include | widgets | settings"},
      {"RowWithoutSettingsCell", QString(FixtureDoc).replace("| `app/` | every folder | yes | yes |", "| `app/` | every folder | yes |"),
       "unreadable row of the layer table: | `app/` | every folder | yes |"},
      {"EmptyIncludeCell", QString(FixtureDoc).replace("| `platform/` | — |", "| `platform/` |  |"),
       "row platform/ names no folders it may include (write \"—\" for none)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ParseLayerTable(c.Doc).Error.toStdString(), c.Error);
    // The source tree is in order here, yet the check must not pass: the table's error comes back
    // as the only finding.
    const auto findings = Check(c.Doc);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].Message.toStdString(), c.Error);
  }
}

// The walls on a tree of its own (tests/tools/data/walls): a calculation
// folder may read the job's settings copy but not the settings globals, and
// no Qt Widgets header; the widget folder above it may use both.
TEST(IncludeCheckWalls, SettingsGlobalsAndWidgetsRefusedInACalculationFolder) {
  const QString tree = QStringLiteral(RUVELO_TEST_DATA "/walls");
  const TLayerTable table = ParseLayerTable(QString::fromUtf8(ReadFileBytes(tree + "/architecture.md")));
  ASSERT_TRUE(table.Error.isEmpty()) << table.Error.toStdString();
  const TIncludeCheckResult result = CheckIncludes(table, tree + "/src", tree + "/QtWidgets");
  std::vector<std::string> texts;
  for (const TIncludeFinding& f : result.Findings) texts.push_back(f.Text().toStdString());
  // The whole list is compared, order included. The include of JobSettings.h in Calc.cpp and both
  // includes of chartview/View.cpp are missing from it because the table allows them.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "src/chart/Calc.cpp:2: chart/ runs on worker threads and may not include the settings globals "
                       "(datastore/settings/Settings.h): it reads the job's settings copy",
                       "src/chart/Shown.cpp:1: chart/ is widget-free and may not include the Qt Widgets header <QWidget>",
                   }));
}

TEST(IncludeCheckProjectTable, ArchitectureMapHoldsTheTable) {
  const TLayerTable table =
      ParseLayerTable(QString::fromUtf8(ReadFileBytes(RUVELO_SOURCE_DIR "/docs/architecture.md")));
  ASSERT_TRUE(table.Error.isEmpty()) << table.Error.toStdString();
  // These folders must stay free of widgets, so the widget folder controls/ may not appear among
  // their includes either.
  for (const char* folder : {"indicators", "chart", "chartpaint"}) {
    ASSERT_TRUE(table.Find(folder)) << folder;
    EXPECT_TRUE(table.Find(folder)->WidgetFree) << folder;
    EXPECT_FALSE(table.Find(folder)->MayInclude.contains("controls")) << folder;
  }
  ASSERT_TRUE(table.Find("indicators"));
  EXPECT_FALSE(table.Find("indicators")->MayInclude.contains("chart"));
  ASSERT_TRUE(table.Find("chartview"));
  EXPECT_TRUE(table.Find("chartview")->MayInclude.contains("controls"));
  // The row for every folder is kept as a flag of its own, not as a list of names.
  EXPECT_TRUE(table.Find("app")->MayIncludeAll);
  // The folders whose code runs on worker threads read the job's copy.
  for (const char* folder : {"indicators", "chart", "chartpaint", "signals", "screening", "download"}) {
    ASSERT_TRUE(table.Find(folder)) << folder;
    EXPECT_TRUE(table.Find(folder)->SettingsFree) << folder;
  }
  // The counterpart: these rows must allow the settings globals, so a parser that marked each row
  // as settings-free would fail.
  for (const char* folder : {"datastore", "screeningui", "downloadui", "app"}) {
    ASSERT_TRUE(table.Find(folder)) << folder;
    EXPECT_FALSE(table.Find(folder)->SettingsFree) << folder;
  }
}

}  // namespace
