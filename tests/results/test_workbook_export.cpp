// The spreadsheet export, checked in the written package: the workbook is a zip of XML
// parts, read back here with minizip and inspected part by part.
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "graph_catalogue.h"
#include "workbook_export.h"

namespace fs = std::filesystem;
using namespace korva::results;

namespace {

// Reads every entry of the zip at `path` into a map from entry name to its uncompressed bytes. A
// file that cannot be opened gives an empty map, so the callers' later parts.at() lookups throw
// instead of the test going on with nothing.
std::map<std::string, std::string> ReadPackage(const std::string& path) {
  std::map<std::string, std::string> parts;
  unzFile z = unzOpen64(path.c_str());
  if (!z) return parts;
  // Steps through the archive entry by entry until unzGoToNextFile stops returning UNZ_OK after
  // the last entry.
  for (int rc = unzGoToFirstFile(z); rc == UNZ_OK; rc = unzGoToNextFile(z)) {
    unz_file_info64 info{};
    char name[512];
    unzGetCurrentFileInfo64(z, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    // Sized from the recorded uncompressed size so that one read fills it; a zero-length entry
    // stays an empty string and skips the read.
    std::string data(static_cast<std::size_t>(info.uncompressed_size), '\0');
    unzOpenCurrentFile(z);
    if (!data.empty()) unzReadCurrentFile(z, data.data(), static_cast<unsigned>(data.size()));
    // Closing an entry that was read to its end checks its CRC, so a damaged or short entry fails
    // the test, naming the entry.
    EXPECT_EQ(unzCloseCurrentFile(z), UNZ_OK) << name;
    parts[name] = data;
  }
  unzClose(z);
  return parts;
}

// Counts occurrences that do not overlap, because each search resumes after the previous match:
// "aaaa" holds "aa" twice, not three times.
int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Returns capture group 1 of each match, in document order; a pattern without a group yields empty
// strings.
std::vector<std::string> AllMatches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1].str());
  return found;
}

// The workbook's sheets in order: name and the part that holds it.
struct Sheet {
  std::string name;
  std::string part;  // "xl/worksheets/sheet1.xml" or "xl/chartsheets/sheet1.xml"
};

// Gives the sheets in tab order. The relationships part maps each rId to a target relative to xl/,
// and workbook.xml lists the sheets with their rId. An rId with no relationship gets an empty part
// through operator[].
std::vector<Sheet> Sheets(const std::map<std::string, std::string>& parts) {
  std::map<std::string, std::string> targets;
  const std::string& rels = parts.at("xl/_rels/workbook.xml.rels");
  // Matches only Id, Type and Target in exactly that order on a self-closing tag; differently
  // written XML would yield no targets.
  const std::regex rel("<Relationship Id=\"(rId\\d+)\" Type=\"[^\"]*\" Target=\"([^\"]*)\"/>");
  for (auto it = std::sregex_iterator(rels.begin(), rels.end(), rel); it != std::sregex_iterator(); ++it)
    targets[(*it)[1]] = "xl/" + (*it)[2].str();
  std::vector<Sheet> sheets;
  const std::string& wb = parts.at("xl/workbook.xml");
  const std::regex sheet("<sheet name=\"([^\"]*)\" sheetId=\"\\d+\" r:id=\"(rId\\d+)\"/>");
  for (auto it = std::sregex_iterator(wb.begin(), wb.end(), sheet); it != std::sregex_iterator(); ++it)
    sheets.push_back({(*it)[1], targets[(*it)[2]]});
  return sheets;
}

// The chart part drawn on a chart sheet (chart sheet -> drawing -> chart).
std::string ChartOf(const std::map<std::string, std::string>& parts, const std::string& chartsheet) {
  const fs::path cs(chartsheet);
  // A part's relationships sit in a _rels folder beside it, named after the part plus ".rels". For
  // example, xl/chartsheets/sheet1.xml has xl/chartsheets/_rels/sheet1.xml.rels.
  const std::string rels = parts.at((cs.parent_path() / "_rels" / (cs.filename().string() + ".rels")).string());
  // Only the file name of the first target is kept and rebased on xl/drawings/, so a relative
  // target such as "../drawings/x.xml" resolves. at(0) throws when the part has no target.
  const std::string drawing = "xl/drawings/" + fs::path(AllMatches(rels, "Target=\"([^\"]*)\"").at(0)).filename().string();
  const fs::path d(drawing);
  const std::string drels = parts.at((d.parent_path() / "_rels" / (d.filename().string() + ".rels")).string());
  return parts.at("xl/charts/" + fs::path(AllMatches(drels, "Target=\"([^\"]*)\"").at(0)).filename().string());
}

// Gives each test a fresh temporary folder, emptied before and after, so files left by an earlier
// run cannot trip the failure test's check of the folder.
class WorkbookExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at once out of each other's folders.
    dir_ = fs::temp_directory_path() / ("korva-xlsx-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string File(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST(ColumnLetters, OneAndTwoLetters) {
  // Column numbers start at 1: 27 gives "AA" (1×26+1), 53 gives "BA" (2×26+1), 600 gives "WB"
  // (23×26+2) and 702 gives "ZZ" (26×26+26). 0 and 703 fall outside one and two letters and give
  // "".
  const std::pair<int, const char*> cases[] = {{1, "A"},   {26, "Z"},   {27, "AA"}, {52, "AZ"}, {53, "BA"},
                                               {509, "SO"}, {510, "SP"}, {600, "WB"}, {702, "ZZ"}, {0, ""},
                                               {703, ""}};
  for (const auto& [index, letters] : cases) EXPECT_EQ(ColumnLetters(index), letters) << index;
}

// The Legend comes first, then a Page and a Plot for each graph in the order given, so two graphs
// make 1+2×2 = 5 sheets.
TEST_F(WorkbookExport, TwoGraphsGiveLegendDataAndChartSheetsInOrder) {
  TGraphCatalogue graphs;
  TGraphPlot& skin = graphs[kPltSkin];
  skin.AddLine("Diameter = 3 ft", {{0.1, 0}, {12.5, 1}, {30.25, 2}});
  // A curve without a caption is named by its position, here "Curve #2", as the shared strings and
  // series names check below.
  skin.AddLine({}, {{0.2, 0}, {20, 1}, {40, 2}});
  TGraphPlot& qw = graphs[kPltQw];
  qw.AddLine("Trend", {{0, 0}, {0.5, 10}});
  // Numbers must not depend on the locale the program runs in.
  const std::string old = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  const WorkbookResult r = WriteWorkbook(File("two.xlsx"), {&skin, &qw}, false);
  // Restored before the first assertion, since a failing ASSERT returns from the test and would
  // leave the German locale for later tests.
  std::setlocale(LC_ALL, old.c_str());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_FALSE(r.more255);

  const auto parts = ReadPackage(File("two.xlsx"));
  const auto sheets = Sheets(parts);
  ASSERT_EQ(sheets.size(), 5u);
  const char* names[] = {"Legend", "Page_1", "Plot_1", "Page_2", "Plot_2"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(sheets[i].name, names[i]);
    // Plot_1 and Plot_2 (indexes 2 and 4) must be chart sheets and the rest worksheets; a find()
    // result of 0 tests the prefix.
    EXPECT_EQ(sheets[i].part.find(i == 2 || i == 4 ? "xl/chartsheets/" : "xl/worksheets/"), 0u) << sheets[i].part;
  }

  // Legend: header row, numbers, captions, links to the data sheets, chart sheet names.
  const std::string& strings = parts.at("xl/sharedStrings.xml");
  // Each text is matched between '>' and '<', so padded headers must appear whole, spaces
  // included.
  for (const char* text : {"     N    ", "                             Plot Name                             ",
                           "  Sheet Name  ", "  Chart Name  ", "          Status          ",
                           "Ultimate Skin Friction vs Depth", "Q-w curves (averaged)", "Complete", "Plot_2",
                           "Ultimate Skin Friction  (tons)", "Diameter = 3 ft", "Curve #2", "Legend!A1"})
    EXPECT_NE(strings.find(">" + std::string(text) + "<"), std::string::npos) << text;
  const std::string& legend = parts.at(sheets[0].part);
  // One link per graph in column D, from row 3 on, each to A1 of that graph's data sheet.
  EXPECT_EQ(AllMatches(legend, "<hyperlink ref=\"(D\\d+)\""), (std::vector<std::string>{"D3", "D4"}));
  EXPECT_EQ(AllMatches(legend, "location=\"([^\"]*)\""), (std::vector<std::string>{"Page_1!A1", "Page_2!A1"}));
  EXPECT_EQ(CountOf(legend, "<c r=\"B3\" t=\"s\""), 1);  // the number as text

  // Data sheet: back link in G1, values as numbers in their shortest form, whatever the locale.
  const std::string& page1 = parts.at(sheets[1].part);
  EXPECT_NE(page1.find("<hyperlink ref=\"G1\" location=\"Legend!A1\""), std::string::npos);
  // Data starts at row 6 and each curve takes two columns, first value then second. The first
  // curve's 0.1, 12.5 and 30.25 fill A6:A8, and the second curve's 20 lands in C7. A dot under
  // de_DE, where the separator is a comma, shows the formatting ignores the locale.
  EXPECT_NE(page1.find("<c r=\"A6\"><v>0.1</v></c>"), std::string::npos) << page1;
  EXPECT_NE(page1.find("<c r=\"A8\"><v>30.25</v></c>"), std::string::npos);
  EXPECT_NE(page1.find("<c r=\"C7\"><v>20</v></c>"), std::string::npos);

  // Charts: scatter with lines, a series per curve over the rows of the data, no markers,
  // titled axes with major grid lines, legend framed black on white, no chart title.
  const std::string chart1 = ChartOf(parts, sheets[2].part);
  const std::string chart2 = ChartOf(parts, sheets[4].part);
  for (const std::string* c : {&chart1, &chart2}) {
    EXPECT_NE(c->find("<c:scatterStyle val=\"lineMarker\"/>"), std::string::npos);
    EXPECT_EQ(CountOf(*c, "<c:majorGridlines"), 2);
    EXPECT_NE(c->find("<c:autoTitleDeleted val=\"1\"/>"), std::string::npos);
    EXPECT_NE(c->find("<c:legend><c:legendPos val=\"r\"/><c:layout/><c:spPr><a:solidFill><a:srgbClr val=\"FFFFFF\"/>"
                      "</a:solidFill><a:ln><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></c:spPr>"),
              std::string::npos)
        << *c;
  }
  // Each series references a first-value range and a second-value range, so two curves over three
  // points give four ranges on rows 6 to 8.
  EXPECT_EQ(AllMatches(chart1, "<c:f>([^<]*)</c:f>"),
            (std::vector<std::string>{"Page_1!$A$6:$A$8", "Page_1!$B$6:$B$8", "Page_1!$C$6:$C$8",
                                      "Page_1!$D$6:$D$8"}));
  EXPECT_EQ(AllMatches(chart1, "<c:tx><c:v>([^<]*)</c:v></c:tx>"),
            (std::vector<std::string>{"Diameter = 3 ft", "Curve #2"}));
  EXPECT_EQ(CountOf(chart1, "<c:symbol val=\"none\"/>"), 2);
  EXPECT_NE(chart1.find(">Ultimate Skin Friction  (tons)<"), std::string::npos);
  EXPECT_NE(chart1.find(">Depth  (ft)<"), std::string::npos);
  // The depth graph's value axis runs downward; the Q-w graph's does not.
  EXPECT_EQ(AllMatches(chart1, "<c:orientation val=\"(\\w+)\"/>"), (std::vector<std::string>{"minMax", "maxMin"}));
  EXPECT_EQ(AllMatches(chart2, "<c:orientation val=\"(\\w+)\"/>"), (std::vector<std::string>{"minMax", "minMax"}));
  EXPECT_NE(chart2.find(">Tip Displacement, w (in)<"), std::string::npos);
}

TEST_F(WorkbookExport, ThreeHundredCurvesKeepAllDataAndChart255) {
  TGraphPlot g;
  DefineGraph(g, kPltTz);
  // Two points per curve fill rows 6 and 7; curve 299's second point puts 299 in its second
  // column, WB (the 600th).
  for (int i = 0; i < 300; ++i) g.AddLine({}, {{0, 0}, {0.1 * i, 1.0 * i}});
  const WorkbookResult r = WriteWorkbook(File("many.xlsx"), {&g}, true);
  ASSERT_TRUE(r.ok) << r.error;
  // more255 reports that the chart holds fewer series than the data has curves.
  EXPECT_TRUE(r.more255);
  const auto parts = ReadPackage(File("many.xlsx"));
  const auto sheets = Sheets(parts);
  ASSERT_EQ(sheets.size(), 3u);
  const std::string& page = parts.at(sheets[1].part);
  EXPECT_NE(page.find("<dimension ref=\"A1:WB7\"/>"), std::string::npos);  // 600 columns
  EXPECT_NE(page.find("<c r=\"WB7\"><v>299</v></c>"), std::string::npos);
  const std::string chart = ChartOf(parts, sheets[2].part);
  EXPECT_EQ(CountOf(chart, "<c:ser>"), 255);
  const auto ranges = AllMatches(chart, "<c:f>([^<]*)</c:f>");
  // 255 series times 2 ranges gives 510. Entries 508 and 509 belong to the 255th series, in
  // columns 509 (SO) and 510 (SP).
  ASSERT_EQ(ranges.size(), 510u);
  EXPECT_EQ(ranges[508], "Page_1!$SO$6:$SO$7");
  EXPECT_EQ(ranges[509], "Page_1!$SP$6:$SP$7");
  EXPECT_EQ(CountOf(chart, "<c:symbol val=\"none\"/>"), 0);  // markers kept
}

// The series take the graphs' own palette, in curve order, and another line once the
// colours come round again; the markers (when kept) take the series' colour.
TEST_F(WorkbookExport, SeriesTakeTheGraphPalette) {
  TGraphPlot g;
  DefineGraph(g, kPltTz);
  // Two curves more than the palette holds, so the colours come round again for the last two.
  const int n = kCurveColorCount + 2;
  for (int i = 0; i < n; ++i) g.AddLine({}, {{0, 0}, {1, 1.0 + i}});
  const WorkbookResult r = WriteWorkbook(File("palette.xlsx"), {&g}, true);
  ASSERT_TRUE(r.ok) << r.error;
  const auto parts = ReadPackage(File("palette.xlsx"));
  const std::string chart = ChartOf(parts, Sheets(parts)[2].part);
  // The lazy .*? takes, after each series start, the first line colour that follows. std::regex's
  // '.' does not cross line ends, so this expects no line break inside that stretch.
  const auto lines = AllMatches(chart, "<c:ser>.*?<a:ln[^>]*><a:solidFill><a:srgbClr val=\"(\\w+)\"");
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    char hex[8];
    // Formats the palette entry as six uppercase hex digits, the form used by srgbClr's val.
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(CurveColor(i)));
    EXPECT_EQ(lines[static_cast<std::size_t>(i)], hex) << i;
  }
  EXPECT_EQ(CountOf(chart, "<a:prstDash val=\"dash\"/>"), 2);  // the two curves of the second round
  EXPECT_GE(CountOf(chart, "<a:srgbClr val=\"D55E00\"/>"), 3);  // line, marker fill and outline
}

TEST_F(WorkbookExport, SeriesOfShortCurvesRunToTheLongestCurve) {
  TGraphPlot g;
  DefineGraph(g, kPltAxial);
  g.AddLine("short", {{0, 0}, {1, 0.1}, {2, 0.2}});
  g.AddLine("long", {{0, 0}, {1, 0.1}, {2, 0.2}, {3, 0.3}, {4, 0.4}, {5, 0.5}, {6, 0.6}});
  const WorkbookResult r = WriteWorkbook(File("lengths.xlsx"), {&g}, true);
  ASSERT_TRUE(r.ok) << r.error;
  const auto parts = ReadPackage(File("lengths.xlsx"));
  const auto sheets = Sheets(parts);
  // The short curve's ranges still reach row 12, the last row of the seven-point curve (rows 6 to
  // 12).
  EXPECT_EQ(AllMatches(ChartOf(parts, sheets[2].part), "<c:f>([^<]*)</c:f>"),
            (std::vector<std::string>{"Page_1!$A$6:$A$12", "Page_1!$B$6:$B$12", "Page_1!$C$6:$C$12",
                                      "Page_1!$D$6:$D$12"}));
  const std::string& page = parts.at(sheets[1].part);
  EXPECT_EQ(page.find("<c r=\"A9\""), std::string::npos);  // the short curve ends at row 8
  // The long curve's seventh point puts its first value, 6, in column C of row 12.
  EXPECT_NE(page.find("<c r=\"C12\"><v>6</v></c>"), std::string::npos);
}

TEST_F(WorkbookExport, FailuresLeaveNoFileAndKeepAnOldOne) {
  TGraphPlot g;
  DefineGraph(g, kPltSkin);
  g.AddLine({}, {{1, 0}, {2, 1}});

  // A folder that does not exist.
  const WorkbookResult missing = WriteWorkbook(File("nowhere/book.xlsx"), {&g}, true);
  EXPECT_FALSE(missing.ok);
  // The error message must name the path that could not be written.
  EXPECT_NE(missing.error.find("nowhere/book.xlsx"), std::string::npos) << missing.error;

  // The disk fills up while writing: the old workbook stays byte for byte, nothing is left.
  const std::string target = File("book.xlsx");
  { std::ofstream(target) << "the old workbook"; }
  // 2000 more curves make the workbook far larger than the 20000-byte limit set in the child.
  for (int i = 0; i < 2000; ++i) g.AddLine({}, {{1.0 * i, 0}, {2.0 * i, 1}});
  // The file-size limit and the ignored signal apply only in the forked child, leaving the test
  // process free to read the file afterwards.
  const pid_t child = fork();
  if (child == 0) {
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default kills the process; ignoring it
    // makes the write fail with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{20000, 20000};
    setrlimit(RLIMIT_FSIZE, &lim);
    const WorkbookResult full = WriteWorkbook(target, {&g}, true);
    // _exit leaves the child without running the test framework's exit handling. Status 0 means
    // the write was reported as failed and came with a message.
    _exit(!full.ok && !full.error.empty() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed write was not reported";
  std::ifstream in(target);
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == "the old workbook") << "the old file changed";
  // Only the target may remain in the folder, so the failed write left no temporary or partial
  // file.
  for (const auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path(), target) << "left " << e.path();
}

}  // namespace
