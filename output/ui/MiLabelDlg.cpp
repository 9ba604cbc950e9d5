/*
 * Shows a form's columns as a multiple-choice list with two edits for distance and text size. On
 * OK the selected rows and both texts go to the form, which either accepts, ending the dialog, or
 * names the box it refused.
 */
#include "output/ui/MiLabelDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"

CMiLabelDlg::CMiLabelDlg(MiLabelForm& form, QWidget* parent) : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Label"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select the column you want to label :")));
    m_list = new QListWidget;
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const std::string& column : form.m_columns) m_list->addItem(ToQString(column));
    layout->addWidget(m_list);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Avoid Duplicate Text Within")), 0, 0);
    m_distance = new QLineEdit(ToQString(form.m_distanceEdit));
    grid->addWidget(m_distance, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("metres")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Text Size")), 1, 0);
    m_size = new QLineEdit(ToQString(form.m_sizeEdit));
    grid->addWidget(m_size, 1, 1);
    layout->addLayout(grid);
    QPushButton* ok = AddOkRow(layout, true);
    connect(ok, &QPushButton::clicked, this, &CMiLabelDlg::OnOk);
    SetDefaultButton(ok);
    WatchEnter();
}

void CMiLabelDlg::OnOk() {
    // Row numbers in ascending order; they index m_columns, as the list was filled in that order.
    // The list may be empty, and the form decides on that.
    std::vector<int> rows;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected()) rows.push_back(i);
    // Both texts are stored before Ok, which is passed only the rows. Blanks around them are
    // dropped.
    m_form.m_distanceEdit = FromQString(m_distance->text().trimmed());
    m_form.m_sizeEdit = FromQString(m_size->text().trimmed());
    if (m_form.Ok(rows)) {
        accept();
        return;
    }
    // A refusal for anything but the size leads to the distance box.
    QLineEdit* refused = m_form.m_refused == MiLabelForm::kSizeBox ? m_size : m_distance;
    refused->setFocus();
    refused->selectAll();
}
