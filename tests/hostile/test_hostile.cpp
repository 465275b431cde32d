// Runs the real tarq-label-dump on hostile records: entity bombs, external resources, deep
// nesting, gigabyte files, long lines, bytes that are not text and paths that are not files.
// Every run is bounded: the child gets a CPU-time and an address-space limit and the test a
// wall-clock limit. The child must exit by itself, with one JSON line that holds the tree the
// window would show or the text of its error box, and nothing on standard error.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QIODevice>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "dumpoutput.h"
#include "files/fileio.h"

#if defined(__SANITIZE_ADDRESS__)
#define TARQ_HOSTILE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARQ_HOSTILE_ASAN 1
#endif
#endif

namespace {

using namespace std::string_literals;
using namespace tarq::dumptest;

constexpr qint64 kMiB = qint64(1) << 20;

// ---------------------------------------------------------------------------------------------
// Bounded runs.

// What one run of the program may use. Both are hard limits on the child: past the CPU time the
// kernel kills it (a failed test); past the address space an allocation fails, and the program
// reports "std::bad_alloc." instead of the text the test expects (a failed test too).
struct Bound {
  qint64 addressSpace;
  int cpuSeconds;
};

// Any record up to a few tens of megabytes.
constexpr Bound kRecordBound{512 * kMiB, 20};
// A gigabyte file: its bytes, and room for the parser and for the message.
constexpr Bound kGigabyteBound{3072 * kMiB, 60};

#ifdef TARQ_HOSTILE_ASAN
// AddressSanitizer reserves terabytes of address space at start, so under it the address-space
// bound becomes its own limits on resident memory and on one allocation, and the program, built
// without optimisation and instrumented, gets four times the CPU time.
constexpr bool kSanitized = true;
constexpr int kCpuFactor = 4;
#else
constexpr bool kSanitized = false;
constexpr int kCpuFactor = 1;
#endif

// `tarq-label-dump --json FILE` in `directory`, under `bound`.
Outcome runBounded(const QString& directory, const QString& file, const Bound& bound) {
  const int cpuSeconds = bound.cpuSeconds * kCpuFactor;
  QStringList arguments{QStringLiteral("--cpu=%1").arg(cpuSeconds)};
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));  // the system's reasons in English
  if (kSanitized) {
    QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!options.isEmpty()) options += u':';
    options += QStringLiteral("hard_rss_limit_mb=%1:max_allocation_size_mb=%1").arg(bound.addressSpace / kMiB);
    environment.insert(QStringLiteral("ASAN_OPTIONS"), options);
  } else {
    arguments << QStringLiteral("--as=%1").arg(bound.addressSpace);
  }
  arguments << QStringLiteral("--") << QStringLiteral(TARQ_LABEL_DUMP) << QStringLiteral("--json") << file;

  const int wallSeconds = cpuSeconds * 3 + 30;  // a loaded machine gives the child less than a core
  // prlimit sets the limits, then execs the program.
  return runProgram({.program = QStringLiteral(TARQ_PRLIMIT),
                     .arguments = arguments,
                     .directory = directory,
                     .environment = environment,
                     .timeoutMs = wallSeconds * 1000});
}

// ---------------------------------------------------------------------------------------------
// What the run must print.

// The tree, or the text of the error box (exactly, or how it starts for texts that quote
// random bytes).
struct Expected {
  std::string error;  // empty for a tree
  bool errorIsPrefix = false;
  std::string root;
  std::vector<Field> fields;
  // What a libxml2 release that judges the record the other way gives instead, where the XML
  // specification leaves the judgement open.
  std::shared_ptr<const Expected> otherwise{};
};

Expected tree(std::string root, std::vector<Field> fields) { return {{}, false, std::move(root), std::move(fields)}; }
Expected failure(std::string message) { return {std::move(message), false, {}, {}}; }
Expected failureStartingWith(std::string prefix) { return {std::move(prefix), true, {}, {}}; }

// The one JSON line of a run, read back.
std::optional<JsonRecord> readJsonLine(const std::string& out) {
  if (out.empty() || out.back() != '\n' || out.find('\n') != out.size() - 1) {
    ADD_FAILURE() << "not one line of JSON: " << shown(out);
    return std::nullopt;
  }
  SCOPED_TRACE(shown(out));
  rapidjson::Document document;
  if (!parseJsonObject(std::string_view(out).substr(0, out.size() - 1), document)) return std::nullopt;
  if (document.HasMember("error")) {
    EXPECT_EQ(document.MemberCount(), 2u);
  }
  return recordOf(document);
}

// A bounded run ended as it must: by itself, with nothing on standard error, the exit status
// that goes with its result, and one JSON line holding `expected`.
void expectOutcome(const Outcome& r, const std::string& file, const Expected& expected) {
  ASSERT_TRUE(r.finished);
  ASSERT_TRUE(r.normalExit) << "ended by a signal: a bound was exceeded, or it crashed; stderr: " << shown(r.err);
  EXPECT_TRUE(r.err.empty()) << "stderr: " << shown(r.err);
  const bool fails = !expected.error.empty();
  const std::optional<JsonRecord> line = readJsonLine(r.out);
  if (line && line->failed != fails && expected.otherwise) return expectOutcome(r, file, *expected.otherwise);
  EXPECT_EQ(r.exitCode, fails ? 1 : 0);
  if (!line) return;
  EXPECT_EQ(line->file, file);
  if (fails) {
    ASSERT_TRUE(line->failed) << "a tree, root " << shown(line->root) << ", instead of the error "
                              << shown(expected.error);
    if (expected.errorIsPrefix)
      EXPECT_EQ(line->error.substr(0, expected.error.size()), expected.error)
          << "the whole text: " << shown(line->error);
    else
      EXPECT_EQ(line->error, expected.error);
    return;
  }
  ASSERT_FALSE(line->failed) << "the error " << shown(line->error) << " instead of a tree";
  EXPECT_EQ(line->root, expected.root);
  EXPECT_EQ(line->count, expected.fields.size());
  ASSERT_EQ(line->fields.size(), expected.fields.size());
  for (std::size_t i = 0; i < line->fields.size(); ++i) {
    if (line->fields[i] == expected.fields[i]) continue;
    ADD_FAILURE() << "field " << i << " is " << testing::PrintToString(line->fields[i]) << ", not "
                  << testing::PrintToString(expected.fields[i]);
    break;
  }
}

// ---------------------------------------------------------------------------------------------
// Records.

std::string repeated(const std::string& text, std::size_t times) {
  std::string all;
  all.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) all += text;
  return all;
}

// `length` letters a..z over and over: a text whose every position is known.
std::string letters(std::size_t length) {
  std::string text(length, '\0');
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

// Bytes from a fixed-seed generator (mt19937's sequence is the same everywhere).
std::string randomBytes(std::size_t length, std::uint32_t seed) {
  std::mt19937 generator(seed);
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() >> 24);
  return bytes;
}

// An ASCII text as UTF-16 after its byte order mark.
std::string utf16WithBom(const std::string& ascii, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : ascii) {
    bytes += bigEndian ? '\0' : c;
    bytes += bigEndian ? c : '\0';
  }
  return bytes;
}

// Ten entities, each referencing the one before ten times: 10^10 "lol"s when expanded.
std::string laughsDoctype() {
  std::string doctype = "<!DOCTYPE Label [\n<!ENTITY lol0 \"lol\">\n";
  for (int i = 1; i <= 10; ++i)
    doctype +=
        "<!ENTITY lol" + std::to_string(i) + " \"" + repeated("&lol" + std::to_string(i - 1) + ";", 10) + "\">\n";
  return doctype + "]>\n";  // the document element is on line 14
}

// One entity of 100 KB: 100,000 references to it are 10 GB when expanded.
std::string bigEntityDoctype() { return "<!DOCTYPE Label [<!ENTITY big \"" + letters(100 * 1000) + "\">]>\n"; }

const std::string kBigReferences = repeated("&big;", 100 * 1000);

const Field kC111Error{"C111", "Stamped Serial Number", "ERROR", "error"};
const Field kC111X{"C111", "Stamped Serial Number", "x", "text"};
const Field kC103F1{"C103", "Facility Code", "F1", "text"};

class HostileRecord : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  void write(const QString& name, const std::string& bytes) const { writeFile(dir_.filePath(name), bytes); }

  // A file of `size` bytes that starts with `head` and is a hole of zeros after it: no disk
  // space and no time to write.
  void writeSparse(const QString& name, const std::string& head, qint64 size) const {
    QFile file(dir_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(head.data(), qint64(head.size())), qint64(head.size()));
    ASSERT_TRUE(file.resize(size));
  }

  std::string absolutePath(const QString& name) const {
    return QFileInfo(dir_.filePath(name)).absoluteFilePath().toStdString();
  }

  Outcome run(const QString& file, const Bound& bound) const { return runBounded(dir_.path(), file, bound); }

  // Writes the record as record.xml, runs the program on it and checks the outcome.
  void expectRecord(const std::string& record, const Expected& expected, const Bound& bound = kRecordBound) {
    write(QStringLiteral("record.xml"), record);
    expectOutcome(run(QStringLiteral("record.xml"), bound), "record.xml", expected);
  }

  QTemporaryDir dir_;
};

// A record and its outcome, built when its test runs (some are megabytes).
struct BuiltCase {
  const char* name;
  std::function<std::string()> record;
  std::function<Expected()> expected;
};

void PrintTo(const BuiltCase& c, std::ostream* os) { *os << c.name; }

std::string caseName(const testing::TestParamInfo<BuiltCase>& info) { return info.param.name; }

class BuiltRecord : public HostileRecord, public testing::WithParamInterface<BuiltCase> {
 protected:
  void expectCase() {
    const BuiltCase& c = GetParam();
    expectRecord(c.record(), c.expected());
  }
};

// ---------------------------------------------------------------------------------------------
// Entity expansion bombs, bound kRecordBound. libxml2 keeps a reference to an entity of the
// internal subset as a reference (the program never asks it to substitute), and stops a nested
// expansion that amplifies past its ratio; the program measures the entities and says why.

class EntityExpansion : public BuiltRecord {};

TEST_P(EntityExpansion, EndsWithinTheBound) { expectCase(); }

INSTANTIATE_TEST_SUITE_P(
    Bombs, EntityExpansion,
    testing::Values(
        // Billion laughs in a field: stopped, not expanded.
        BuiltCase{"NestedInContent", [] { return laughsDoctype() + "<Label><C111>&lol10;</C111></Label>\n"; },
                  [] {
                    // Older libxml2 notices where the entity is used, newer where it is declared.
                    return failureStartingWith("The entities expand to more than 10,000,000 characters\r\nLine: ");
                  }},
        // libxml2 looks into an entity in an attribute value whatever the options: stopped too.
        BuiltCase{"NestedInAttribute", [] { return laughsDoctype() + "<Label a=\"&lol10;\"><C111>x</C111></Label>\n"; },
                  [] {
                    // Older libxml2 notices where the entity is used, newer where it is declared.
                    return failureStartingWith("The entities expand to more than 10,000,000 characters\r\nLine: ");
                  }},
        // 100,000 references to 100 KB in one field stay references: the field is ERROR.
        BuiltCase{"QuadraticInContent",
                  [] { return bigEntityDoctype() + "<Label><C111>" + kBigReferences + "</C111></Label>\n"; },
                  [] { return tree("Label", {kC111Error}); }},
        // The same in an attribute value, which the program never reads: the tree is whole.
        BuiltCase{"QuadraticInAttribute",
                  [] { return bigEntityDoctype() + "<Label a=\"" + kBigReferences + "\"><C111>x</C111></Label>\n"; },
                  [] { return tree("Label", {kC111X}); }}),
    caseName);

// 100,000 references to 100 KB as the document element's children: each is a field named after
// the entity, BLANK, and the replacement text is never copied into the tree.
TEST_F(HostileRecord, QuadraticEntityReferencesAreFieldsOfTheirOwn) {
  write(QStringLiteral("record.xml"), bigEntityDoctype() + "<Label>" + kBigReferences + "</Label>\n");
  const Outcome r = run(QStringLiteral("record.xml"), kRecordBound);
  ASSERT_TRUE(r.finished);
  ASSERT_TRUE(r.normalExit) << shown(r.err);
  EXPECT_TRUE(r.err.empty()) << shown(r.err);
  EXPECT_EQ(r.exitCode, 0);
  const std::optional<JsonRecord> line = readJsonLine(r.out);
  ASSERT_TRUE(line.has_value());
  ASSERT_FALSE(line->failed) << shown(line->error);
  EXPECT_EQ(line->count, 100u * 1000u);
  ASSERT_EQ(line->fields.size(), 100u * 1000u);
  const Field reference{"big", "Not Defined", "BLANK", "blank"};
  for (std::size_t i = 0; i < line->fields.size(); ++i) {
    if (line->fields[i] == reference) continue;
    ADD_FAILURE() << "field " << i << " is " << testing::PrintToString(line->fields[i]);
    break;
  }
}

// ---------------------------------------------------------------------------------------------
// External entities and subsets, bound kRecordBound. Nothing outside the record is read and
// no connection is made: the sentinel files are watched for any open or read, their text must
// not reach the output, and a listener on the loopback port the URLs name must see no
// connection. {DIR} is the directory of the record and the sentinels, {PORT} the listener's.

const std::string kSentinel = "Zq7-untouched-4d1e9b-sentinel";

struct ExternalCase {
  const char* name;
  std::string record;
  Expected expected;
};

void PrintTo(const ExternalCase& c, std::ostream* os) { *os << c.name; }

#ifdef __linux__
// The names of the files in a directory that anything opened or read while it watched.
class OpenWatch {
 public:
  explicit OpenWatch(const QString& directory) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) watch_ = inotify_add_watch(fd_, QFile::encodeName(directory).constData(), IN_OPEN | IN_ACCESS);
  }
  ~OpenWatch() {
    if (fd_ >= 0) close(fd_);
  }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  bool watching() const { return fd_ >= 0 && watch_ >= 0; }

  // "." stands for the directory itself.
  std::set<std::string> touched() const {
    std::set<std::string> names;
    alignas(inotify_event) char events[16 * 1024];
    for (ssize_t n; (n = read(fd_, events, sizeof events)) > 0;) {
      for (char* p = events; p < events + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        names.insert(event->len > 0 ? std::string(event->name) : std::string("."));
        p += sizeof(inotify_event) + event->len;
      }
    }
    return names;
  }

 private:
  int fd_;
  int watch_ = -1;
};
#endif

class ExternalResources : public HostileRecord, public testing::WithParamInterface<ExternalCase> {
 protected:
  void SetUp() override {
    HostileRecord::SetUp();
    write(QStringLiteral("sentinel.txt"), kSentinel);
    // Were it read, "leak" would be declared and every Label would get the attribute.
    write(QStringLiteral("sentinel.dtd"),
          "<!ENTITY leak \"" + kSentinel + "\">\n<!ATTLIST Label a CDATA \"" + kSentinel + "\">\n");
    ASSERT_TRUE(listener_.listen(QHostAddress::LocalHost, 0)) << listener_.errorString().toStdString();
  }

  std::string filled(std::string text) const {
    const std::pair<std::string, std::string> holes[] = {{"{DIR}", QDir(dir_.path()).absolutePath().toStdString()},
                                                         {"{PORT}", std::to_string(listener_.serverPort())}};
    for (const auto& [hole, value] : holes)
      for (std::size_t at; (at = text.find(hole)) != std::string::npos;) text.replace(at, hole.size(), value);
    return text;
  }

  QTcpServer listener_;
};

TEST_P(ExternalResources, AreNeverFetched) {
  const ExternalCase& c = GetParam();
  write(QStringLiteral("record.xml"), filled(c.record));
#ifdef __linux__
  const OpenWatch watch(dir_.path());
  ASSERT_TRUE(watch.watching());
#endif
  const Outcome r = run(QStringLiteral("record.xml"), kRecordBound);
  expectOutcome(r, "record.xml", c.expected);
  EXPECT_EQ(r.out.find(kSentinel), std::string::npos) << "a sentinel's text reached the output";
  EXPECT_EQ(r.err.find(kSentinel), std::string::npos) << "a sentinel's text reached standard error";
  EXPECT_FALSE(listener_.waitForNewConnection(200)) << "the program connected to port " << listener_.serverPort();
#ifdef __linux__
  EXPECT_EQ(watch.touched(), std::set<std::string>{"record.xml"});
#endif
}

const std::string kUnreadReference = "<Label><C111>&ext;</C111>&ext;</Label>\n";
// A reference in a field makes it ERROR; one among the fields is a field of its own, BLANK.
const Expected kUnreadReferenceTree = tree("Label", {kC111Error, {"ext", "Not Defined", "BLANK", "blank"}});
const Expected kExternalInAttribute =
    failure("Attribute references external entity 'ext'\r\nLine: 2\r\n<Label a=\"&ext;\"><C111>x</C111></Label>.");
// A reference to an entity that an unread external parameter entity might declare: libxml2 2.9
// calls it undeclared, later releases accept it, as they accept one with an external subset.
Expected leakUndeclared() {
  Expected e = failure("Entity 'leak' not defined\r\nLine: 2\r\n<Label><C111>&leak;</C111></Label>.");
  e.otherwise = std::make_shared<Expected>(tree("Label", {kC111Error}));
  return e;
}
const Expected kLeakUndeclared = leakUndeclared();

INSTANTIATE_TEST_SUITE_P(
    Entities, ExternalResources,
    testing::Values(
        // General entities in content: every kind of system identifier stays an unread reference.
        ExternalCase{"FileEntity",
                     "<!DOCTYPE Label [<!ENTITY ext SYSTEM \"file://{DIR}/sentinel.txt\">]>\n" + kUnreadReference,
                     kUnreadReferenceTree},
        ExternalCase{"RelativeFileEntity",
                     "<!DOCTYPE Label [<!ENTITY ext SYSTEM \"sentinel.txt\">]>\n" + kUnreadReference,
                     kUnreadReferenceTree},
        ExternalCase{
            "HttpEntity",
            "<!DOCTYPE Label [<!ENTITY ext SYSTEM \"http://127.0.0.1:{PORT}/sentinel.txt\">]>\n" + kUnreadReference,
            kUnreadReferenceTree},
        ExternalCase{
            "HttpsEntity",
            "<!DOCTYPE Label [<!ENTITY ext SYSTEM \"https://127.0.0.1:{PORT}/sentinel.txt\">]>\n" + kUnreadReference,
            kUnreadReferenceTree},
        ExternalCase{"MissingFileEntity",
                     "<!DOCTYPE Label [<!ENTITY ext SYSTEM \"file://{DIR}/no/such/entity.ent\">]>\n" + kUnreadReference,
                     kUnreadReferenceTree},
        ExternalCase{
            "PublicIdentifierEntity",
            "<!DOCTYPE Label [<!ENTITY ext PUBLIC \"-//Tarq//Hostile//EN\" \"http://127.0.0.1:{PORT}/p.ent\">]>\n" +
                kUnreadReference,
            kUnreadReferenceTree},
        // In an attribute value an external entity is a fault of the record, reported as such.
        ExternalCase{"FileEntityInAttribute",
                     "<!DOCTYPE Label [<!ENTITY ext SYSTEM \"file://{DIR}/sentinel.txt\">]>\n"
                     "<Label a=\"&ext;\"><C111>x</C111></Label>\n",
                     kExternalInAttribute},
        ExternalCase{"HttpEntityInAttribute",
                     "<!DOCTYPE Label [<!ENTITY ext SYSTEM \"http://127.0.0.1:{PORT}/sentinel.txt\">]>\n"
                     "<Label a=\"&ext;\"><C111>x</C111></Label>\n",
                     kExternalInAttribute},
        // A parameter entity is never loaded: "leak", which only it declares, stays undeclared.
        ExternalCase{"FileParameterEntity",
                     "<!DOCTYPE Label [<!ENTITY % pe SYSTEM \"file://{DIR}/sentinel.dtd\"> %pe;]>\n"
                     "<Label><C111>&leak;</C111></Label>\n",
                     kLeakUndeclared},
        ExternalCase{"HttpParameterEntity",
                     "<!DOCTYPE Label [<!ENTITY % pe SYSTEM \"http://127.0.0.1:{PORT}/sentinel.dtd\"> %pe;]>\n"
                     "<Label><C111>&leak;</C111></Label>\n",
                     kLeakUndeclared},
        ExternalCase{"HttpParameterEntityUnused",
                     "<!DOCTYPE Label [<!ENTITY % pe SYSTEM \"http://127.0.0.1:{PORT}/sentinel.dtd\"> %pe;]>\n"
                     "<Label><C111>x</C111></Label>\n",
                     tree("Label", {kC111X})},
        // An external subset is never loaded; with one named, an undeclared entity in content
        // or in an attribute is no fault (it might be declared there).
        ExternalCase{
            "FileExternalSubset",
            "<!DOCTYPE Label SYSTEM \"file://{DIR}/sentinel.dtd\">\n<Label a=\"&leak;\"><C111>&leak;</C111></Label>\n",
            tree("Label", {kC111Error})},
        ExternalCase{"HttpExternalSubset",
                     "<!DOCTYPE Label SYSTEM \"http://127.0.0.1:{PORT}/sentinel.dtd\">\n"
                     "<Label a=\"&leak;\"><C111>&leak;</C111></Label>\n",
                     tree("Label", {kC111Error})},
        ExternalCase{"PublicExternalSubsetWithInternalSubset",
                     "<!DOCTYPE Label PUBLIC \"-//Tarq//Hostile//EN\" \"http://127.0.0.1:{PORT}/p.dtd\" "
                     "[<!ENTITY % pe SYSTEM \"file://{DIR}/sentinel.dtd\"> %pe;]>\n<Label><C111>x</C111></Label>\n",
                     tree("Label", {kC111X})},
        // XInclude is not processed: the include elements are plain, empty fields.
        ExternalCase{"XInclude",
                     "<Label xmlns:xi=\"http://www.w3.org/2001/XInclude\">"
                     "<xi:include href=\"file://{DIR}/sentinel.txt\" parse=\"text\"/>"
                     "<xi:include href=\"http://127.0.0.1:{PORT}/part.xml\"/></Label>\n",
                     tree("Label", {{"xi:include", "Not Defined", "BLANK", "blank"},
                                    {"xi:include", "Not Defined", "BLANK", "blank"}})}),
    [](const testing::TestParamInfo<ExternalCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Nesting, bound kRecordBound. libxml2 refuses an element nested deeper than 257 levels (its
// depth limit), so a million levels fail early, and so do a
// thousand inside one field; 255 levels inside a field (257 with the document element and the
// field) are the deepest that parse, and the field is ERROR.

const std::string kTooDeep = "Elements are nested more than 256 levels below the document element\r\nLine: 1\r\n";

std::string nestedInField(std::size_t levels) {
  return "<Label><C111>" + repeated("<a>", levels) + "x" + repeated("</a>", levels) + "</C111><C103>F1</C103></Label>";
}

// ---------------------------------------------------------------------------------------------
// Attributes by the hundred thousand on the root, bound kRecordBound: refused by a scan before
// the parse, which takes time quadratic in them on libxml2 2.9 (100,000: 23 seconds).

std::string crowdedRoot(int attributes) {
  std::string record = "<Label";
  for (int i = 0; i < attributes; ++i) record += " a" + std::to_string(i) + "=\"v\"";
  return record + "><C103>F1</C103></Label>";
}

class Attributes : public BuiltRecord {};

TEST_P(Attributes, EndsWithinTheBound) { expectCase(); }

INSTANTIATE_TEST_SUITE_P(
    Counts, Attributes,
    testing::Values(BuiltCase{"HundredThousand", [] { return crowdedRoot(100000); },
                              [] {
                                return failure(
                                    "The element Label has 100,000 attributes, more than the 10,000 the program "
                                    "reads\r\nLine: 1\r\n<Label a0=\"v\" a1=\"v\" a2=\"v\" a3=\"v\" a4=\"v.");
                              }},
                    BuiltCase{"TwoHundredThousand", [] { return crowdedRoot(200000); },
                              [] {
                                return failure(
                                    "The element Label has 200,000 attributes, more than the 10,000 the program "
                                    "reads\r\nLine: 1\r\n<Label a0=\"v\" a1=\"v\" a2=\"v\" a3=\"v\" a4=\"v.");
                              }},
                    BuiltCase{"TheMostAccepted", [] { return crowdedRoot(10000); },
                              [] { return tree("Label", {kC103F1}); }}),
    caseName);

class Nesting : public BuiltRecord {};

TEST_P(Nesting, EndsWithinTheBound) { expectCase(); }

INSTANTIATE_TEST_SUITE_P(
    Depths, Nesting,
    testing::Values(BuiltCase{"MillionLevels",
                              [] { return repeated("<a>", 1000 * 1000) + repeated("</a>", 1000 * 1000); },
                              [] { return failure(kTooDeep + repeated("<a>", 13) + "<."); }},
                    // Never closed: the end of the text comes a million levels down.
                    BuiltCase{"MillionLevelsUnclosed", [] { return repeated("<a>", 1000 * 1000); },
                              [] { return failure(kTooDeep + repeated("<a>", 13) + "<."); }},
                    BuiltCase{"ThousandLevelsInAField", [] { return nestedInField(1000); },
                              [] { return failure(kTooDeep + "<Label><C111>" + repeated("<a>", 9) + "."); }},
                    BuiltCase{"DeepestAcceptedInAField", [] { return nestedInField(255); },
                              [] {
                                return tree("Label", {kC111Error, kC103F1});
                              }},
                    BuiltCase{"OneLevelTooDeepInAField", [] { return nestedInField(256); },
                              [] { return failure(kTooDeep + "<Label><C111>" + repeated("<a>", 9) + "."); }}),
    caseName);

// ---------------------------------------------------------------------------------------------
// Gigabyte files. A file of exactly the editor's capacity is read and parsed within
// kGigabyteBound; one byte more is refused from its size alone, within an address space far
// smaller than the file.

class GigabyteFiles : public HostileRecord {};

// 1 GiB of zeros: one line, the whole file. The message quotes 40 characters of it, and the
// line's text is cut at 1,024 bytes while it is decoded, so the file's bytes are all the
// memory it takes.
TEST_F(GigabyteFiles, ZerosAreRefusedAsNuls) {
  writeSparse(QStringLiteral("zeros.xml"), "", tarq::files::kEditorCapacity);
  expectOutcome(run(QStringLiteral("zeros.xml"), kGigabyteBound), "zeros.xml",
                failure("The character U+0000 is not allowed in XML\r\nLine: 1\r\n" + std::string(40, '\0')));
}

// The same size with the fault on a short first line: the file's bytes are read, handed to the
// parser and let go within the bound.
TEST_F(GigabyteFiles, ShortFaultyLineThenZerosGiveTheParsersMessage) {
  writeSparse(QStringLiteral("big.xml"), "<Label></Label>junk\r\n", tarq::files::kEditorCapacity);
  expectOutcome(run(QStringLiteral("big.xml"), kGigabyteBound), "big.xml",
                failure("Extra content at the end of the document\r\nLine: 1\r\n<Label></Label>junk."));
}

// One byte over: refused before a buffer of its size exists (512 MiB would not hold one).
TEST_F(GigabyteFiles, OneByteOverTheCapacityIsRefusedUnread) {
  writeSparse(QStringLiteral("over.xml"), "<Label>", tarq::files::kEditorCapacity + 1);
  expectOutcome(run(QStringLiteral("over.xml"), {512 * kMiB, 20}), "over.xml", failure("Text exceeds memo capacity."));
}

// A file within the capacity whose editor text is not: 400 MiB of 0x80, each byte three bytes
// of UTF-8 as the editor holds windows-1252. The text's size is told before it is made, so
// the file's bytes are about all the memory it takes.
TEST_F(GigabyteFiles, AnEditorTextPastTheCapacityIsRefusedBeforeItIsMade) {
  {
    QFile file(dir_.filePath(QStringLiteral("high.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray piece(int(kMiB), '\x80');
    for (int i = 0; i < 400; ++i) ASSERT_EQ(file.write(piece), piece.size());
  }
  expectOutcome(run(QStringLiteral("high.xml"), {1024 * kMiB, 30}), "high.xml", failure("Text exceeds memo capacity."));
}

// ---------------------------------------------------------------------------------------------
// 10 MiB on one line, bound kRecordBound. Text reaches the program in pieces, so a field of
// any length parses; libxml2 itself refuses a CDATA section, a comment or an attribute value
// longer than 10,000,000 bytes (its limit without XML_PARSE_HUGE).

constexpr std::size_t kLongLine = 10 * kMiB;

class LongLine : public BuiltRecord {};

TEST_P(LongLine, EndsWithinTheBound) { expectCase(); }

INSTANTIATE_TEST_SUITE_P(
    TenMebibytes, LongLine,
    testing::Values(
        // The value comes through whole: every one of its bytes in its place.
        BuiltCase{"TextField", [] { return "<Label><C103>F1</C103><C111>" + letters(kLongLine) + "</C111></Label>"; },
                  [] {
                    return tree("Label", {kC103F1, {"C111", "Stamped Serial Number", letters(kLongLine), "text"}});
                  }},
        // A fault at its end: the message still quotes only the line's first 40 characters.
        BuiltCase{"TextFieldWithAMismatchedEnd",
                  [] { return "<Label><C111>" + letters(kLongLine) + "</C112></Label>"; },
                  [] {
                    return failure("Opening and ending tag mismatch: C111 line 1 and C112\r\nLine: 1\r\n<Label><C111>" +
                                   letters(27) + ".");
                  }},
        BuiltCase{"CDataField", [] { return "<Label><C111><![CDATA[" + letters(kLongLine) + "]]></C111></Label>"; },
                  [] {
                    return failure(
                        "A CDATA section is longer than the parser allows\r\nLine: 1\r\n<Label><C111><![CDATA[" +
                        letters(18) + ".");
                  }},
        BuiltCase{"Comment", [] { return "<Label><!--" + letters(kLongLine) + "--></Label>"; },
                  [] {
                    return failure("A comment is longer than the parser allows\r\nLine: 1\r\n<Label><!--" +
                                   letters(29) + ".");
                  }},
        BuiltCase{"AttributeValue", [] { return "<Label a=\"" + letters(kLongLine) + "\"><C111>x</C111></Label>"; },
                  [] {
                    return failure(
                        "A name, attribute value, comment or CDATA section is longer than the parser allows\r\nLine: "
                        "1\r\n<Label a=\"" +
                        letters(30) + ".");
                  }}),
    caseName);

// ---------------------------------------------------------------------------------------------
// Bytes that are not a record, bound kRecordBound: random bytes, NULs, malformed UTF-8,
// broken UTF-16 and byte order marks that contradict the declaration. In the JSON line a byte
// that is not UTF-8 shows as U+FFFD.

struct BytesCase {
  const char* name;
  std::string record;
  Expected expected;
};

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

class Garbage : public HostileRecord, public testing::WithParamInterface<BytesCase> {};

TEST_P(Garbage, EndsWithinTheBound) { expectRecord(GetParam().record, GetParam().expected); }

const std::string kNoStartTag = "Start tag expected, '<' not found\r\nLine: 1\r\n";
// The first byte that starts no UTF-8 sequence is named.
std::string notUtf8(const char* byte) {
  return std::string("The byte ") + byte + " is not UTF-8, and the text declares no other encoding\r\nLine: 1\r\n";
}
const std::string kReplacement = "\xEF\xBF\xBD";

// A field holding `bytes` between two letters.
std::string withBytesInAField(const std::string& bytes) { return "<Label><C111>a" + bytes + "b</C111></Label>"; }

INSTANTIATE_TEST_SUITE_P(
    Bytes, Garbage,
    testing::Values(
        // Random bytes of a few sizes: no start tag.
        BytesCase{"RandomByte", randomBytes(1, 1), failureStartingWith(kNoStartTag)},
        BytesCase{"Random4KiB", randomBytes(4096, 2), failureStartingWith(kNoStartTag)},
        BytesCase{"Random1MiB", randomBytes(1024 * 1024, 3), failureStartingWith(kNoStartTag)},
        // NULs are refused where they stand, as the end of the input or as a character out of
        // range.
        BytesCase{
            "NulFirst", "\0<Label><C111>x</C111></Label>"s,
            failure("The character U+0000 is not allowed in XML\r\nLine: 1\r\n\0<Label><C111>x</C111></Label>."s)},
        // libxml2 takes this NUL for the end of the text: it is a character out of range.
        BytesCase{
            "NulAfterTheStartTag", "<Label>\0<C111>x</C111></Label>"s,
            failure("The character U+0000 is not allowed in XML\r\nLine: 1\r\n<Label>\0<C111>x</C111></Label>."s)},
        BytesCase{
            "NulInAValue", withBytesInAField("\0"s),
            failure("The character U+0000 is not allowed in XML\r\nLine: 1\r\n<Label><C111>a\0b</C111></Label>."s)},
        BytesCase{
            "NulInAName", "<Label><C1\0 11>x</C111></Label>"s,
            failure("The character U+0000 is not allowed in XML\r\nLine: 1\r\n<Label><C1\0 11>x</C111></Label>."s)},
        BytesCase{
            "NulInAnAttribute", "<Label a=\"\0\"><C111>x</C111></Label>"s,
            failure(
                "The character U+0000 is not allowed in XML\r\nLine: 1\r\n<Label a=\"\0\"><C111>x</C111></Label>."s)},
        // After the document element libxml2 takes a NUL for the end of the text; it is a
        // character out of range all the same.
        BytesCase{
            "NulAfterTheDocument", "<Label><C111>x</C111></Label>\0<junk"s,
            failure("The character U+0000 is not allowed in XML\r\nLine: 1\r\n<Label><C111>x</C111></Label>\0<junk."s)},
        // Malformed UTF-8 in a field: overlong forms, a surrogate, a five-byte form, lone
        // continuation bytes.
        BytesCase{"OverlongSlash", withBytesInAField("\xC0\xAF"),
                  failure(notUtf8("0xC0") + "<Label><C111>a" + repeated(kReplacement, 2) + "b</C111></Label>.")},
        BytesCase{"OverlongThreeBytes", withBytesInAField("\xE0\x80\xAF"),
                  failure(notUtf8("0xE0") + "<Label><C111>a" + repeated(kReplacement, 3) + "b</C111></Label>.")},
        BytesCase{"Surrogate", withBytesInAField("\xED\xA0\x80"),
                  failure(notUtf8("0xED") + "<Label><C111>a" + repeated(kReplacement, 3) + "b</C111></Label>.")},
        BytesCase{"FiveByteForm", withBytesInAField("\xF8\x88\x80\x80\x80"),
                  failure(notUtf8("0xF8") + "<Label><C111>a" + repeated(kReplacement, 5) + "b</C111></Label>.")},
        BytesCase{"LoneContinuationBytes", withBytesInAField("\x80\xBF"),
                  failure(notUtf8("0x80") + "<Label><C111>a" + repeated(kReplacement, 2) + "b</C111></Label>.")},
        BytesCase{"OverlongUnderAUtf8Declaration",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Label><C111>a\xC0\xAF"
                  "b</C111></Label>",
                  failure(notUtf8("0xC0") + "<?xml version=\"1.0\" encoding=\"UTF-8\"?><L.")},
        // UTF-16 of odd length after its BOM: a last byte that completes no code unit, which
        // libxml2 alone would drop, is refused; a last unit cut in half loses its character.
        BytesCase{"Utf16LittleEndianOneByteOver", utf16WithBom("<Label><C111>x</C111></Label>", false) + "A",
                  failure("The text ends inside a character\r\nLine: 1\r\n<Label><C111>x</C111></Label>" +
                          kReplacement + ".")},
        BytesCase{"Utf16BigEndianOneByteOver", utf16WithBom("<Label><C111>x</C111></Label>", true) + "A",
                  failure("The text ends inside a character\r\nLine: 1\r\n<Label><C111>x</C111></Label>" +
                          kReplacement + ".")},
        BytesCase{"Utf16LastUnitCutInHalf",
                  utf16WithBom("<Label><C111>x</C111></Label>", false).substr(0, 2 + 2 * 29 - 1),
                  failure("The text ends inside a character\r\nLine: 1\r\n<Label><C111>x</C111></Label" + kReplacement +
                          ".")},
        // The byte order mark is not part of the line; the half character is U+FFFD.
        BytesCase{"Utf16BomAndOneByte", "\xFF\xFE<",
                  failure("The text ends inside a character\r\nLine: 1\r\n" + kReplacement + ".")},
        // A byte order mark and a declaration that disagree: the record is refused, and the
        // message says why.
        BytesCase{"Utf8BomDeclaredLatin1",
                  "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Label><C111>x</C111></Label>",
                  failure("Encoding declaration \"iso-8859-1\" contradicts the byte order mark, which says UTF-8\r\n"
                          "Line: 1\r\n<?xml version=\"1.0\" encoding=\"iso-8859-1.")},
        BytesCase{"Utf16LittleEndianBomDeclaredUtf8",
                  utf16WithBom("<?xml version=\"1.0\" encoding=\"utf-8\"?><Label><C111>x</C111></Label>", false),
                  failure("Encoding declaration \"utf-8\" contradicts the byte order mark, which says UTF-16\r\n"
                          "Line: 1\r\n<?xml version=\"1.0\" encoding=\"utf-8\"?><L.")},
        BytesCase{"Utf16BigEndianBomDeclaredUtf8",
                  utf16WithBom("<?xml version=\"1.0\" encoding=\"utf-8\"?><Label><C111>x</C111></Label>", true),
                  failure("Encoding declaration \"utf-8\" contradicts the byte order mark, which says UTF-16\r\n"
                          "Line: 1\r\n<?xml version=\"1.0\" encoding=\"utf-8\"?><L.")}),
    [](const testing::TestParamInfo<BytesCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Paths that are not readable records, bound kRecordBound: the message is File > Open's,
// `Cannot open file "<absolute path>". <reason>.`

// (A folder stands for the records below it: tests/cli has its cases.)
TEST_F(HostileRecord, PathsThatAreNotRecordsGiveTheOpenMessage) {
#ifdef __linux__
  // A file that vanished and left its link behind.
  ASSERT_TRUE(QFile::link(dir_.filePath(QStringLiteral("gone.xml")), dir_.filePath(QStringLiteral("link.xml"))));
  // A FIFO no one writes to: its open would wait for ever.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir_.filePath(QStringLiteral("fifo.xml"))).constData(), 0600), 0);
#endif
  struct PathCase {
    QString path;
    std::string message;
  };
  const std::vector<PathCase> cases = {
      {QStringLiteral("missing.xml"),
       "Cannot open file \"" + absolutePath("missing.xml") + "\". No such file or directory."},
#ifdef __linux__
      {QStringLiteral("link.xml"), "Cannot open file \"" + absolutePath("link.xml") + "\". No such file or directory."},
      // Opens, then the first read fails.
      {QStringLiteral("/proc/self/mem"), "Cannot open file \"/proc/self/mem\". Input/output error."},
      {QStringLiteral("fifo.xml"), "Cannot open file \"" + absolutePath("fifo.xml") + "\". Not a regular file."},
      {QStringLiteral("/dev/zero"), "Cannot open file \"/dev/zero\". Not a regular file."},
#endif
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    expectOutcome(run(c.path, kRecordBound), c.path.toStdString(), failure(c.message));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);  // QProcess and QTcpServer want one
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
