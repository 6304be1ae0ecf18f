// bazi-db as a user runs it: CSV in both encodings into a chart database and
// back, and one clear line and a non-zero exit for every mistake.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "bazi_db_program.h"
#include "edb_engine.h"
#include "program_output.h"
#include "text/csv.h"

namespace bazi {
namespace {

using testing::bazidb;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::parse;
using testing::Rows;
using ::testing::StartsWith;
using testing::TempFolder;
using testing::utf8;

// Builds the header row bazi-db reads and writes: each entry of ColumnTitles is turned from GBK
// into UTF-8, in the same order, so tests can compare it with a parsed export or join it into a
// CSV.
std::vector<std::string> utf8Titles() {
  std::vector<std::string> titles;
  for (std::string_view title : ColumnTitles) titles.push_back(gbk::toUtf8(title));
  return titles;
}

// Puts a comma between fields and adds lineEnd once at the end, with no quoting. For example
// {"a","b"} with "\r\n" gives "a,b\r\n". Callers pass either plain fields or fields that allQuoted
// has already quoted; an empty lineEnd builds one row for csvWith, which adds its own line end.
std::string joined(const std::vector<std::string>& fields, const std::string& lineEnd) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
  return line + lineEnd;
}

// Every field quoted, as some spreadsheet programs write them.
std::string allQuoted(const std::vector<std::string>& fields, const std::string& lineEnd) {
  // Each field is wrapped in quotes and each quote inside it is doubled, so say "hi" becomes "say
  // ""hi""". Commas and line breaks stay inside the quotes as they are.
  std::vector<std::string> quoted;
  for (const std::string& field : fields) {
    std::string q = "\"";
    for (char c : field) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted.push_back(q + "\"");
  }
  return joined(quoted, lineEnd);
}

// The charts of the round trips (UTF-8): quotes, commas, line breaks of both
// kinds, blank-only fields, blanks around a text, a character outside GBK,
// a record of nothing but empty fields.
Rows sampleRows() {
  // Fields not set below stay empty. The first row holds the hard cases, the second row is all
  // "x", and the third row has only empty fields.
  std::vector<std::string> first(kFieldCount);
  first[0] = utf8(u8"张某甲");
  first[1] = utf8(u8"男");
  first[2] = "1990-01-01 08:00";
  first[5] = utf8(u8"庚午 丙子 丙申 壬辰");
  first[6] = "a,b";
  first[7] = "say \"hi\"";
  // A CRLF inside a quoted field must stay a field break, not a record break, and must survive the
  // GB18030 conversion and the export.
  first[8] = "two\r\nlines";
  first[9] = "lf\nonly";
  first[10] = "   ";
  first[23] = " blanks around ";
  // U+20000 has no GBK code, so GB18030 must store it in four bytes; see the check of field 26
  // below.
  first[25] = utf8(u8"\U00020000名");
  return {first, std::vector<std::string>(kFieldCount, "x"), std::vector<std::string>(kFieldCount)};
}

// name labels the test and also picks the conversion in csvBytes by its prefix; lineEnd is used
// after the title row and after every record.
struct Encoding {
  const char* name;
  const char* lineEnd;
};

// Lets gtest print a parameter by its name in failure messages.
void PrintTo(const Encoding& e, std::ostream* out) { *out << e.name; }

class RoundTrip : public ::testing::TestWithParam<Encoding> {
 protected:
  // The sample rows as a CSV file in the parameter's encoding.
  std::string csvBytes() const {
    // The text is always built in UTF-8 first and then converted as a whole. "UTF-8 CRLF" and
    // "UTF-8 LF" match neither prefix, so they stay plain UTF-8. The BOM case adds the three bytes
    // EF BB BF in front of the text.
    const std::string lineEnd = GetParam().lineEnd;
    std::string text = joined(utf8Titles(), lineEnd);
    for (const auto& row : sampleRows()) text += allQuoted(row, lineEnd);
    const std::string name = GetParam().name;
    if (name.starts_with("GB18030")) return gbk::fromUtf8(text);
    if (name.starts_with("UTF-8 BOM")) return "\xEF\xBB\xBF" + text;
    return text;
  }
};

TEST_P(RoundTrip, ImportThenExportGivesTheSameRecords) {
  TempFolder folder;
  const std::string in = folder.file("in.csv");
  const std::string db = folder.file("out.edb");
  testing::writeBytes(in, csvBytes());

  // No output path exists yet, so no --force is needed.
  const auto imported = bazidb({"import", in, db});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  // The count is the three records of sampleRows; the title row is not counted.
  EXPECT_THAT(imported.out, HasSubstr("3 records"));

  // The engine hands the window GBK (GB18030 for the character outside GBK).
  EdbReader reader;
  // Reads the database with the engine itself rather than with bazi-db, so the stored bytes are
  // checked apart from the export path.
  ASSERT_TRUE(reader.open(db, kAccessPassword)) << reader.lastError();
  ASSERT_EQ(reader.recordCount(), 3u);
  // Records and fields are numbered from 1 here, so field k holds sampleRows()[0][k - 1].
  reader.goToRecord(1);
  for (int k = 1; k <= kFieldCount; ++k) {
    EXPECT_EQ(reader.readField(k), gbk::fromUtf8(sampleRows()[0][k - 1])) << k;
  }
  // The loop above already covers field 26 through gbk::fromUtf8. This line pins the exact four
  // bytes the engine must hold for the character outside GBK, so a change in the converter would
  // show up here.
  EXPECT_EQ(reader.readField(26), "\x95\x32\x82\x36" + gbk::fromUtf8(utf8(u8"名")));
  reader.closeAll();

  // With no CSV path, export writes to standard output, which is run.out.
  const auto exported = bazidb({"export", db});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  Rows expected = sampleRows();
  // All five encodings are compared with the same UTF-8 rows, so export output does not depend on
  // the encoding of the imported CSV.
  expected.insert(expected.begin(), utf8Titles());
  // parse compares records, not bytes, because export quotes only where needed, while the input
  // quoted every field.
  EXPECT_EQ(parse(exported.out), expected);

  // What bazi-db writes it reads back unchanged.
  const std::string again = folder.file("again.edb");
  testing::writeBytes(folder.file("exported.csv"), exported.out);
  ASSERT_EQ(bazidb({"import", folder.file("exported.csv"), again}).exitCode, 0);
  // Unlike the check above, this one compares bytes: a second import and export must give exactly
  // the first export.
  EXPECT_EQ(bazidb({"export", again}).out, exported.out);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, RoundTrip,
    ::testing::Values(Encoding{"UTF-8 CRLF", "\r\n"}, Encoding{"UTF-8 LF", "\n"},
                      Encoding{"UTF-8 BOM CRLF", "\r\n"}, Encoding{"GB18030 CRLF", "\r\n"},
                      Encoding{"GB18030 LF", "\n"}),
    [](const auto& info) {
      // gtest names may hold only letters, digits and underscores, so "UTF-8 BOM CRLF" becomes
      // "UTF_8_BOM_CRLF".
      std::string name = info.param.name;
      std::replace_if(
          name.begin(), name.end(),
          [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
      return name;
    });

TEST(Export, WritesUtf8CsvWithTheTitleRow) {
  TempFolder folder;
  const std::string db = folder.file("one.edb");
  // ChartRecord indices start at 0: index 0 is the first column and index 6 the seventh.
  ChartRecord record;
  record[0] = "张某乙";
  record[6] = "x,y";
  testing::writeChartFile(db, {record});
  const auto run = bazidb({"export", db});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string titleLine = joined(utf8Titles(), "\r\n");
  // Only "x,y" is quoted. The name, 6 commas and the quoted field make 7 fields, and 19 more
  // commas make 26. Export lines end in CRLF.
  EXPECT_EQ(run.out, titleLine + utf8(u8"张某乙,,,,,,\"x,y\"") + std::string(19, ',') + "\r\n");

  const std::string csvFile = folder.file("one.csv");
  // With a path given, the same bytes go to the file instead.
  ASSERT_EQ(bazidb({"export", db, csvFile}).exitCode, 0);
  EXPECT_EQ(testing::readBytes(csvFile), run.out);

  // --bom changes nothing but the three leading bytes.
  const auto bom = bazidb({"export", "--bom", db});
  EXPECT_EQ(bom.out, "\xEF\xBB\xBF" + run.out);
}

TEST(Info, PrintsTheRecordCount) {
  TempFolder folder;
  const std::string db = folder.file("five.edb");
  testing::writeChartFile(db, testing::numberedRecords("r", 5));
  const auto run = bazidb({"info", db});
  EXPECT_EQ(run.exitCode, 0);
  // The line is the path as given, then the count; standard error stays empty on success.
  EXPECT_EQ(run.out, db + ": 5 records\n");
  EXPECT_EQ(run.err, "");
}

TEST(Import, LenientPadsShortRowsAndCutsLongOnes) {
  TempFolder folder;
  const std::string in = folder.file("ragged.csv");
  // 24 fields is too few and 28 is too many for the 26 columns, and each case needs its own
  // handling.
  std::vector<std::string> shortRow(24, "s");
  std::vector<std::string> longRow(28, "l");
  testing::writeBytes(in,
                      joined(utf8Titles(), "\n") + joined(shortRow, "\n") + joined(longRow, "\n"));
  const std::string db = folder.file("ragged.edb");

  const auto strict = bazidb({"import", in, db});
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_THAT(strict.err, HasSubstr("line 2: 24 fields, 26 expected"));

  const auto lenient = bazidb({"import", "--lenient", in, db});
  ASSERT_EQ(lenient.exitCode, 0) << lenient.err;
  // Lenient mode still reports what it changed on standard error, here the count and the first
  // line.
  EXPECT_THAT(lenient.err, HasSubstr("2 rows"));
  EXPECT_THAT(lenient.err, HasSubstr("line 2"));
  const Rows rows = parse(bazidb({"export", db}).out);
  ASSERT_EQ(rows.size(), 3u);
  std::vector<std::string> padded(24, "s");
  // resize appends empty strings, which is how the padding is expected: the 24 "s" fields, then
  // empty fields up to kFieldCount.
  padded.resize(kFieldCount);
  EXPECT_EQ(rows[1], padded);
  // The extra two fields of the long row are dropped, not moved into another record.
  EXPECT_EQ(rows[2], std::vector<std::string>(kFieldCount, "l"));
}

TEST(Import, ForceReplacesAnExistingDatabase) {
  TempFolder folder;
  const std::string in = folder.file("in.csv");
  testing::writeBytes(in,
                      joined(utf8Titles(), "\n") + joined(std::vector<std::string>(26, "n"), "\n"));
  const std::string db = folder.file("old.edb");
  testing::writeChartFile(db, testing::numberedRecords("old", 4));
  const std::string before = testing::readBytes(db);

  // Without --force an existing database is refused, and its bytes are checked to be unchanged.
  EXPECT_EQ(bazidb({"import", in, db}).exitCode, 1);
  EXPECT_EQ(testing::readBytes(db), before);
  ASSERT_EQ(bazidb({"import", "--force", in, db}).exitCode, 0);
  // The 4 old records are gone, not added to. The singular "record" shows the count is worded.
  EXPECT_EQ(bazidb({"info", db}).out, db + ": 1 record\n");
}

// A mistake: exit status, a part of the one line on standard error, and the
// files that must not change.
struct Mistake {
  // Used as the test name after mangling and printed by PrintTo.
  const char* name;
  // Runs inside the test's own empty folder before the snapshot, so any files it makes count as
  // the state that must not change.
  std::function<std::vector<std::string>(const TempFolder&)> setUp;  // returns the arguments
  // Failures with files exit 1; mistakes in the command line exit 2.
  int exitCode;
  // Only a part of the one line is checked, through HasSubstr.
  const char* message;
};

void PrintTo(const Mistake& m, std::ostream* out) { *out << m.name; }

// The title row and then each already-joined record, with every line ending in CRLF.
std::string csvWith(const std::vector<std::string>& records) {
  std::string text = joined(utf8Titles(), "\r\n");
  for (const std::string& line : records) text += line + "\r\n";
  return text;
}

// count copies of value, comma-joined with no line end: fields(3) is "v,v,v".
std::string fields(int count, const std::string& value = "v") {
  return joined(std::vector<std::string>(count, value), "");
}

// Writes in.csv and returns the import arguments. out.edb is not created, and index 2 of the
// result is the output path that later exports read.
std::vector<std::string> importOf(const TempFolder& folder, const std::string& csvBytes) {
  testing::writeBytes(folder.file("in.csv"), csvBytes);
  return {"import", folder.file("in.csv"), folder.file("out.edb")};
}

const Mistake kMistakes[] = {
    {"wrong title",
     [](const TempFolder& f) {
       std::vector<std::string> titles = utf8Titles();
       // Index 1 is reported as "column 2" because columns are counted from 1.
       titles[1] = "sex";
       return importOf(f, joined(titles, "\n") + fields(26) + "\n");
     },
     1, "line 1: column 2 is titled \"sex\""},
    {"title holding line breaks and terminal escapes",
     [](const TempFolder& f) {
       std::vector<std::string> titles = utf8Titles();
       // The expected message shows ESC and the line breaks escaped as \x1b and \n. That keeps the
       // report on one line, which the test checks with its count of line breaks.
       titles[1] = "\"\x1b[2J" + std::string(300, '\n') + "\"";
       return importOf(f, joined(titles, "\n") + fields(26) + "\n");
     },
     1, "column 2 is titled \"\\x1b[2J\\n\\n"},
    {"title row only partly there", [](const TempFolder& f) { return importOf(f, "a,b,c\n"); }, 1,
     "line 1: 3 fields"},
    {"quote never closed",
     [](const TempFolder& f) { return importOf(f, csvWith({"\"open," + fields(25)})); }, 1,
     "line 2: a quoted field is not closed"},
    {"empty CSV", [](const TempFolder& f) { return importOf(f, ""); }, 1, "has no title row"},
    {"UTF-16 CSV",
     [](const TempFolder& f) {
       // The bytes FF FE open the file as a UTF-16 little-endian byte order mark.
       return importOf(f,
                       "\xFF\xFE"
                       "a\0,\0");
     },
     1, "UTF-16"},
    {"missing CSV",
     [](const TempFolder& f) {
       // none.csv is never created.
       return std::vector<std::string>{"import", f.file("none.csv"), f.file("out.edb")};
     },
     1, "cannot read"},
    {"CSV is a folder",
     [](const TempFolder& f) {
       // A folder sits at the CSV's path, so the read fails even though the name exists.
       std::filesystem::create_directory(f.file("dir.csv"));
       return std::vector<std::string>{"import", f.file("dir.csv"), f.file("out.edb")};
     },
     1, "cannot read"},
    {"output exists",
     [](const TempFolder& f) {
       // The output already exists. Its "keep me" bytes are part of the snapshot that must not
       // change.
       testing::writeBytes(f.file("out.edb"), "keep me");
       return importOf(f, csvWith({fields(26)}));
     },
     1, "already exists (use --force to replace it)"},
    {"output folder missing",
     [](const TempFolder& f) {
       testing::writeBytes(f.file("in.csv"), csvWith({fields(26)}));
       // The folders no/such do not exist, and bazi-db must not create them.
       return std::vector<std::string>{"import", f.file("in.csv"), f.file("no/such/out.edb")};
     },
     1, "cannot create a file in"},
    {"output would replace the input",
     [](const TempFolder& f) {
       testing::writeBytes(f.file("in.csv"), csvWith({fields(26)}));
       // Even --force does not let the output be the input file itself.
       return std::vector<std::string>{"import", "--force", f.file("in.csv"), f.file("in.csv")};
     },
     1, "would replace the input"},
    {"export of a file that is no database",
     [](const TempFolder& f) {
       // A plain text file with a database's name is refused when opened.
       testing::writeBytes(f.file("notes.edb"), "plain text");
       return std::vector<std::string>{"export", f.file("notes.edb")};
     },
     1, "is not an SQLite database"},
    {"export over an existing CSV",
     [](const TempFolder& f) {
       testing::writeChartFile(f.file("db.edb"), testing::numberedRecords("r", 1));
       // The database is valid here; what stops the export is the existing CSV.
       testing::writeBytes(f.file("out.csv"), "keep me");
       return std::vector<std::string>{"export", f.file("db.edb"), f.file("out.csv")};
     },
     1, "already exists"},
    {"info with the wrong password",
     [](const TempFolder& f) {
       // The file is written with "other" as its password, not the one bazi-db uses.
       testing::writeChartFile(f.file("db.edb"), testing::numberedRecords("r", 1), "other");
       return std::vector<std::string>{"info", f.file("db.edb")};
     },
     1, "wrong password"},
    {"info of a missing file",
     [](const TempFolder& f) {
       return std::vector<std::string>{"info", f.file("none.edb")};
     },
     1, "no such file"},
    {"unknown command",
     [](const TempFolder&) {
       // An unknown command is a usage mistake, so the exit is 2.
       return std::vector<std::string>{"convert", "a", "b"};
     },
     2, "unknown command convert"},
    {"unknown option",
     [](const TempFolder& f) {
       return std::vector<std::string>{"import", "--quick", f.file("a"), f.file("b")};
     },
     2, "unknown option --quick"},
    {"long option with line breaks",
     [](const TempFolder& f) {
       // 5000 line breaks must still come out as one escaped line.
       return std::vector<std::string>{"info", "--" + std::string(5000, '\n'), f.file("a")};
     },
     2, "unknown option --\\n\\n"},
    {"option of another command",
     [](const TempFolder& f) {
       // --lenient is an import option, so info refuses it rather than ignoring it.
       return std::vector<std::string>{"info", "--lenient", f.file("a")};
     },
     2, "does not apply"},
    {"missing file argument",
     [](const TempFolder&) {
       // import needs both a CSV and a database path.
       return std::vector<std::string>{"import", "only.csv"};
     },
     2, "wrong number of files"},
    {"no command", [](const TempFolder&) { return std::vector<std::string>{}; }, 2, "no command"},
};

class MistakeTest : public ::testing::TestWithParam<Mistake> {};

TEST_P(MistakeTest, OneLineOnStandardErrorAndNothingWritten) {
  TempFolder folder;
  const std::vector<std::string> args = GetParam().setUp(folder);
  // Taken after setUp, so the check below shows the run created, changed or removed nothing in the
  // folder.
  const testing::FolderState before = testing::snapshot(folder.path());

  const auto run = bazidb(args);
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_THAT(run.err, StartsWith("bazi-db: "));
  EXPECT_THAT(run.err, HasSubstr(GetParam().message));
  // Exactly one line break means exactly one line, even when the input held line breaks.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(testing::snapshot(folder.path()), before);
}

// Same name mangling as the round-trip suite: anything not a letter or digit becomes '_'.
INSTANTIATE_TEST_SUITE_P(BaziDb, MistakeTest, ::testing::ValuesIn(kMistakes), [](const auto& info) {
  std::string name = info.param.name;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return name;
});

// A row of 26 fields with a real chart in its 八字.
std::string goodRow(const std::string& name = "v") {
  // The 26 fields all hold name except kChartField, which gets a real four-pillar chart, so the
  // row adds no chart warning to standard error.
  std::vector<std::string> row(26, name);
  row[kChartField] = utf8(u8"甲子 乙丑 丙寅 丁卯");
  return joined(row, "");
}

// Every bad row is named with its line and reason, then how many there are,
// and nothing is written.
struct BadRows {
  const char* name;
  std::vector<std::string> rows;
  // Each entry is a prefix that the matching line must start with after "bazi-db: ".
  std::vector<std::string> told;  // standard error, line by line
};

const BadRows kBadRows[] = {
    {"too few fields",
     {goodRow(), fields(25), goodRow()},
     {"line 3: 25 fields, 26 expected",
      "1 bad row; nothing imported (--skip-bad imports the other rows, --lenient pads or cuts "
      "rows that do not have 26 fields)"}},
    {"every bad row not the first alone",
     {fields(27), goodRow(), fields(3), goodRow()},
     {"line 2: 27 fields, 26 expected", "line 4: 3 fields, 26 expected", "2 bad rows; nothing"}},
    {"line numbers count line breaks inside quotes",
     {"\"a\nb\"," + fields(25), fields(3)},
     {"line 4: 3 fields, 26 expected", "1 bad row;"}},
};

class BadRowTest : public ::testing::TestWithParam<BadRows> {};

TEST_P(BadRowTest, EveryBadRowNamedAndNothingWritten) {
  TempFolder folder;
  const std::vector<std::string> args = importOf(folder, csvWith(GetParam().rows));
  const testing::FolderState before = testing::snapshot(folder.path());
  const auto run = bazidb(args);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  std::istringstream lines(run.err);
  std::string line;
  for (const std::string& told : GetParam().told) {
    ASSERT_TRUE(std::getline(lines, line)) << run.err;
    EXPECT_THAT(line, StartsWith("bazi-db: " + told));
  }
  EXPECT_FALSE(std::getline(lines, line)) << line;
  EXPECT_EQ(testing::snapshot(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Import, BadRowTest, ::testing::ValuesIn(kBadRows), [](const auto& info) {
  std::string name = info.param.name;
  // These names hold only letters and blanks, so replacing blanks is enough.
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

// A sheet of the 26 columns and the birth details' columns titled `details`,
// each row the 26 of goodRow and then `values`.
std::string sheetWithDetails(const std::vector<std::string>& details,
                             const std::vector<std::vector<std::string>>& values) {
  // Detail titles follow the 26 column titles. A row with empty values gets only the 26 fields of
  // goodRow, with no trailing comma.
  std::vector<std::string> titles = utf8Titles();
  titles.insert(titles.end(), details.begin(), details.end());
  std::string text = joined(titles, "\r\n");
  for (const std::vector<std::string>& row : values) {
    text += goodRow() + (row.empty() ? "" : "," + joined(row, "")) + "\r\n";
  }
  return text;
}

// Columns after the 26, by title, in any order: bazi-db keeps them as each
// record's birth details, exports the six in their order after the 26, and
// reads its export back to the same bytes.
TEST(Import, BirthDetailsRoundTripThroughExport) {
  TempFolder folder;
  // The four detail columns come in an order unlike the export's; missing detail columns export
  // empty.
  const std::string sheet =
      sheetWithDetails({utf8(u8"资料来源"), utf8(u8"出生地"), utf8(u8"经度"), utf8(u8"时区")},
                       {{"aa", utf8(u8"香港"), " 114.17", "Asia/Hong_Kong"},
                        {"", "", "", ""},
                        {utf8(u8"传记或报道"), utf8(u8"纽约"), "-74.01", "America/New_York"}});
  const std::vector<std::string> args = importOf(folder, sheet);
  const auto imported = bazidb(args);
  ASSERT_EQ(imported.exitCode, 0) << imported.err;

  const auto exported = bazidb({"export", args[2]});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  const Rows rows = parse(exported.out);
  ASSERT_EQ(rows.size(), 4u);
  std::vector<std::string> titles = utf8Titles();
  for (std::string_view title : DetailTitles) titles.push_back(gbk::toUtf8(title));
  EXPECT_EQ(rows[0], titles);
  const auto detailsOf = [](const std::vector<std::string>& row) {
    // The fields after the first kFieldCount are the details.
    return std::vector<std::string>(row.begin() + kFieldCount, row.end());
  };
  EXPECT_EQ(detailsOf(rows[1]),
            (std::vector<std::string>{utf8(u8"香港"), "114.17", "", "Asia/Hong_Kong", "", "AA"}));
  // A row with only empty details exports kDetailCount empty fields, not fewer.
  EXPECT_EQ(detailsOf(rows[2]), std::vector<std::string>(kDetailCount));
  EXPECT_EQ(detailsOf(rows[3]),
            (std::vector<std::string>{utf8(u8"纽约"), "-74.01", "", "America/New_York", "", "B"}));

  testing::writeBytes(folder.file("exported.csv"), exported.out);
  const std::string again = folder.file("again.edb");
  ASSERT_EQ(bazidb({"import", folder.file("exported.csv"), again}).exitCode, 0);
  // The same bytes back show that the details bazi-db writes are the ones it reads.
  EXPECT_EQ(bazidb({"export", again}).out, exported.out);

  // A sheet without the columns gives a file without details, exported as ever.
  const std::string plain = folder.file("plain.edb");
  testing::writeBytes(folder.file("plain.csv"), csvWith({goodRow()}));
  ASSERT_EQ(bazidb({"import", folder.file("plain.csv"), plain}).exitCode, 0);
  // Without detail columns in the sheet, the header is exactly the 26 titles.
  EXPECT_EQ(parse(bazidb({"export", plain}).out).front(), utf8Titles());
}

struct BadDetail {
  const char* name;
  std::vector<std::string> titles;
  std::vector<std::string> values;
  std::string told;
};

const BadDetail kBadDetails[] = {
    {"longitude not a number",
     {utf8(u8"出生地"), utf8(u8"经度")},
     {"x", utf8(u8"东经104")},
     "line 3: column 28 (" + utf8(u8"经度") + ") \"" + utf8(u8"东经104") +
         "\" is not degrees east"},
    {"latitude out of range",
     {utf8(u8"纬度")},
     {"91"},
     "line 3: column 27 (" + utf8(u8"纬度") + ")"},
    {"no such precision",
     {utf8(u8"时间精度")},
     {utf8(u8"秒")},
     "line 3: column 27 (" + utf8(u8"时间精度") + ") \"" + utf8(u8"秒") + "\" is not one of"},
    {"no such grade",
     {utf8(u8"时区"), utf8(u8"资料来源")},
     {"Asia/Taipei", "Q"},
     "line 3: column 28 (" + utf8(u8"资料来源") + ") \"Q\" is not one of AA"},
    {"a zone name with blanks inside",
     {utf8(u8"时区")},
     {"Asia/Hong Kong"},
     "line 3: column 27 (" + utf8(u8"时区") + ")"},
};

class BadDetailTest : public ::testing::TestWithParam<BadDetail> {};

TEST_P(BadDetailTest, IsNamedByRowAndColumnAndNothingIsWritten) {
  TempFolder folder;
  const BadDetail& bad = GetParam();
  const std::vector<std::string> args = importOf(
      folder,
      sheetWithDetails(bad.titles, {std::vector<std::string>(bad.values.size()), bad.values}));
  const testing::FolderState before = testing::snapshot(folder.path());
  const auto run = bazidb(args);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, StartsWith("bazi-db: " + bad.told)) << run.err;
  EXPECT_EQ(testing::snapshot(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Import, BadDetailTest, ::testing::ValuesIn(kBadDetails),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST(Import, AColumnAfterThe26ThatIsNoDetailIsRefusedByItsTitle) {
  TempFolder folder;
  const auto run = bazidb(importOf(folder, sheetWithDetails({utf8(u8"出生地"), "notes"}, {})));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("line 1: column 28 is titled \"notes\""));
  const auto twice =
      bazidb(importOf(folder, sheetWithDetails({utf8(u8"经度"), utf8(u8"经度")}, {})));
  EXPECT_THAT(twice.err, HasSubstr("column 28 is titled"));
}

TEST(Import, TheFirstHundredBadRowsAreListedThenCounted) {
  TempFolder folder;
  std::vector<std::string> rows(150, fields(2));
  rows.push_back(goodRow());
  const auto run = bazidb(importOf(folder, csvWith(rows)));
  EXPECT_EQ(run.exitCode, 1);
  // 100 listed lines, one "50 more" line and one summary line give 102 line breaks.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 102) << run.err;
  EXPECT_THAT(run.err, HasSubstr("bazi-db: line 101: 2 fields"));
  EXPECT_THAT(run.err, Not(HasSubstr("line 102:")));
  EXPECT_THAT(run.err, HasSubstr("bazi-db: 50 more bad rows\nbazi-db: 150 bad rows; nothing"));
}

TEST(Import, SkipBadImportsTheOtherRows) {
  TempFolder folder;
  const std::vector<std::string> args =
      importOf(folder, csvWith({goodRow("a"), fields(25), goodRow("b"), fields(30), goodRow("c")}));
  std::vector<std::string> skipping = args;
  // Inserting --skip-bad after the command leaves the output path at index 2 of args.
  skipping.insert(skipping.begin() + 1, "--skip-bad");
  const auto run = bazidb(skipping);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err,
            "bazi-db: line 3: 25 fields, 26 expected: skipped\n"
            "bazi-db: line 5: 30 fields, 26 expected: skipped\n");
  // The two skipped rows are counted, and the three good rows are imported.
  EXPECT_THAT(run.out, HasSubstr("3 records imported from UTF-8 CSV, 2 bad rows skipped"));
  const Rows rows = parse(bazidb({"export", args[2]}).out);
  ASSERT_EQ(rows.size(), 4u);
  // The title row plus a, b and c. The last record being "c" shows the order is kept.
  EXPECT_EQ(rows[3][0], "c");
}

// Imported as it stands, but named: a query cannot read it.
TEST(Import, AChartThatIsNotFourPillarsIsNamed) {
  TempFolder folder;
  std::vector<std::string> odd(26, "x");
  odd[kChartField] = utf8(u8"胡说八道");
  std::vector<std::string> unpaired(26, "y");
  unpaired[kChartField] = utf8(u8"甲丑 乙丑 丙寅 丁卯");  // 甲 is yang, 丑 yin: no such pillar
  std::vector<std::string> empty(26, "z");
  empty[kChartField] = "";
  const auto run = bazidb(importOf(
      folder, csvWith({goodRow(), joined(odd, ""), joined(unpaired, ""), joined(empty, "")})));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err,
            utf8(u8"bazi-db: line 3: the 八字 \"胡说八道\" is not four sexagenary pillars\n"
                 u8"bazi-db: line 4: the 八字 \"甲丑 乙丑 丙寅 丁卯\" is not four "
                 u8"sexagenary pillars\n"));
  EXPECT_THAT(run.out, HasSubstr("4 records imported"));
}

TEST(Help, GoesToStandardOutput) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"help"}, {"info", "--help"}, {"import", "a.csv", "--help"}}) {
    const auto run = bazidb(args);
    EXPECT_EQ(run.exitCode, 0) << args.back();
    EXPECT_THAT(
        run.out,
        HasSubstr("bazi-db import [--lenient] [--skip-bad] [--force] [--cast] IN.csv OUT.edb"));
  }
}

// Output that cannot be written is a failure, whichever command wrote it.
TEST(FullDevice, OutputThatCannotBeWrittenFails) {
  TempFolder folder;
  const std::string db = folder.file("db.edb");
  testing::writeChartFile(db, testing::numberedRecords("r", 2));
  testing::writeBytes(folder.file("in.csv"), csvWith({goodRow()}));
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"info", db},
           {"export", db},
           {"import", folder.file("in.csv"), folder.file("new.edb")},
           {"--help"}}) {
    // /dev/full is a Linux device on which every write fails for lack of space. Each command, help
    // included, must then exit 1 and say so in one line.
    const auto run = bazidb(args, {}, "/dev/full");
    EXPECT_EQ(run.exitCode, 1) << args[0];
    EXPECT_THAT(run.err, HasSubstr("cannot write the output")) << args[0];
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

}  // namespace
}  // namespace bazi
