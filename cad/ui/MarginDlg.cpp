/*
 * Builds a window of fixed labels in its constructor and reads nothing back, so there is no form
 * and no result to handle.
 */
#include "cad/ui/MarginDlg.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

CMarginDlg::CMarginDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Paper Margin"));
    // The lines are aligned by blanks: a fixed-pitch font.
    QFont fixed(QStringLiteral("Liberation Mono"));
    // Where the named font is not installed, the hint steers Qt to another monospaced one, and the
    // columns still line up.
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    setFont(fixed);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("MINIMUN Margin for printable area"));
    auto* margins = new QVBoxLayout(group);
    // The example further down repeats these figures as text, so a changed margin has to be
    // changed there too.
    for (const char* line : {"        Top         = 17 mm", "        Bottom      = 17 mm",
                             "        Right       = 15 mm", "        Left        = 15 mm"})
        margins->addWidget(new QLabel(QString::fromLatin1(line)));
    layout->addWidget(group);
    auto* example = new QLabel(QStringLiteral(
        "For example, if you want to move your drawing 30 mm away from the left and 50 mm up "
        "from the bottom of the paper, you should enter :"));
    example->setWordWrap(true);
    layout->addWidget(example);
    // An origin is the wanted distance less the margin on that side: 50 mm from the bottom less 17
    // mm gives 33 mm.
    layout->addWidget(new QLabel(QStringLiteral("Horizontal Origin = 30 mm - 15 mm = 15 mm\n"
                                                "Vertical Origin   = 50 mm - 17 mm = 33 mm\n"
                                                "\n"
                                                "The system will maintained the minimun margin by default.")));
    setMinimumWidth(560);
}
