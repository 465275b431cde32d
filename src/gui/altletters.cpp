/*
 * Works in two passes over the box's buttons. The first collects, in lower case, the letter after
 * each caption's existing '&'. The second marks, in each caption without one, the first letter not
 * yet collected.
 */
#include "gui/altletters.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QSet>

namespace tarq::gui {

void giveAltLetters(QMessageBox& box) {
  QSet<QChar> taken;
  const QList<QAbstractButton*> buttons = box.buttons();
  for (QAbstractButton* button : buttons) {
    const QString text = button->text();
    const qsizetype marked = text.indexOf(u'&');
    // A '&' at the very end of a caption marks nothing and takes no letter.
    if (marked >= 0 && marked + 1 < text.size()) taken.insert(text.at(marked + 1).toLower());
  }
  for (QAbstractButton* button : buttons) {
    QString text = button->text();
    // A caption with any '&' keeps it as it is.
    if (text.contains(u'&')) continue;
    for (qsizetype i = 0; i < text.size(); ++i) {
      // Letters compare in lower case, so "Save" and "send" cannot both take s. A caption with no
      // free letter gets no mark.
      if (!text.at(i).isLetter() || taken.contains(text.at(i).toLower())) continue;
      taken.insert(text.at(i).toLower());
      button->setText(text.insert(i, u'&'));
      break;
    }
  }
}

}  // namespace tarq::gui
