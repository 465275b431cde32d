#pragma once

#include <QString>
#include <QStringList>

namespace tarq::app {

// Answers --help and --version before the window system is asked for anything, so both work
// without a display. Words after "--" are file names, never options. Returns the exit
// status, or -1 to start the window.
int answerInformationOption(int argc, char* argv[]);

// How many of the words (the program's name first) come before "--": Qt is given only those to
// take its own options from, so that no file named after "--" is taken for one of them.
int wordsBeforeFileNames(int argc, char* argv[]);

// The window's command line once Qt has taken its own options: files and folders, any word
// after "--" being a file name; "-" alone is a file name too.
struct WindowArguments {
  QStringList files;  // in the order given; empty when none is given
  QString error;      // a usage error, empty when there is none
};
// `options` are the words before "--" that Qt left, `fileNames` the words after it.
WindowArguments readWindowArguments(const QStringList& options, const QStringList& fileNames);

// Writes a usage error to the standard error stream; returns the exit status for it.
int reportUsageError(const QString& error);

}  // namespace tarq::app
