#pragma once

class QMessageBox;

namespace tarq::gui {

// Gives each of a question's buttons an Alt letter of its own ("&Save", "&Discard",
// "&Cancel"), the first letter of its caption not taken by a button before it; a caption
// that already has one keeps it.
void giveAltLetters(QMessageBox& box);

}  // namespace tarq::gui
