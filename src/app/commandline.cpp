/*
 * Splits the window program's command line around Qt. answerInformationOption answers --help and
 * --version from the raw words before any window system starts, and wordsBeforeFileNames counts
 * the words Qt may take its options from. readWindowArguments joins the words Qt left with those
 * after "--" into a file list or an error, and reportUsageError prints that error and returns exit
 * status 2.
 */
#include "app/commandline.h"

#include "app/console.h"

#include <cstdio>
#include <cstring>

#include "tarq/version.h"

namespace tarq::app {
namespace {

// Kept in step with man/tarq-label-parser.1.in (a test compares their options).
constexpr const char* kUsage =
    "Usage: tarq-label-parser [OPTION] [--] [FILE | FOLDER]...\n"
    "Opens the TARQ Label Parser window, and FILE in it as File > Open would: its text in the\n"
    "editor, parsed. A FOLDER, or several FILEs, give the Records list beside the window (a\n"
    "folder's *.xml files below it), each record's state found, and open its first record.\n"
    "A record can also be opened with File > Open, by dropping it on the window or by pasting\n"
    "it into the editor.\n"
    "\n"
    "  -h, --help  show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "A word after \"--\" is a FILE, even one that begins with \"-\".\n"
    "Qt's own options, such as -platform NAME or -style NAME, are taken as in every Qt program.\n";

constexpr int kUsageError = 2;

bool endsOptions(const char* word) { return std::strcmp(word, "--") == 0; }

}  // namespace

int answerInformationOption(int argc, char* argv[]) {
  // Only words before "--" are looked at and any other word is skipped, so "x.xml --version" still
  // prints the version.
  for (int i = 1; i < argc && !endsOptions(argv[i]); ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      useParentConsole();
      std::fputs(kUsage, stdout);
    } else if (std::strcmp(argv[i], "--version") == 0) {
      useParentConsole();
      std::printf("tarq-label-parser %s\n", tarq::kVersion);
    } else {
      continue;
    }
    // Returns status 1 when stdout cannot be flushed, such as when writing to a closed pipe.
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  return -1;
}

int wordsBeforeFileNames(int argc, char* argv[]) {
  int words = 0;
  while (words < argc && (words == 0 || !endsOptions(argv[words]))) ++words;
  return words;
}

WindowArguments readWindowArguments(const QStringList& options, const QStringList& fileNames) {
  QStringList files;
  for (const QString& word : options) {
    // A lone "-" is one character and so counts as a file name, while a longer word starting with
    // "-" that Qt left ends the whole read with an error.
    if (word.size() > 1 && word.startsWith(u'-')) return {{}, "unknown option \"" + word + "\""};
    files << word;
  }
  files << fileNames;
  return {files, QString()};
}

int reportUsageError(const QString& error) {
  useParentConsole();
  std::fprintf(stderr, "tarq-label-parser: %s\nTry \"tarq-label-parser --help\" for more information.\n",
               error.toLocal8Bit().constData());
  return kUsageError;
}

}  // namespace tarq::app
