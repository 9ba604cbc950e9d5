/*
 * Runs two dialogs over forms that hold the data and the rules, and loads a picture into a plain
 * pixel buffer. Both dialogs copy their texts into the form on OK and close when the form answers
 * FormClose::Ok. The vertex grid works differently: a listener sits between the grid's engine and
 * the form, and it is asked to show the form again after a deletion.
 */
#include "cad/ui/PlanDlgs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "cad/ui/ValueDlgs.h"
#include "platform/Paths.h"
#include "platform/qt/QtGrid.h"
#include "platform/qt/QtText.h"

CEditCPDlg::CEditCPDlg(EditCpForm& form, QWidget* parent)
    : EnterDialog(parent),
      m_form(form),
      m_cp(new QLineEdit(ToQString(form.cpEdit))),
      m_lots(new QLineEdit(ToQString(form.lotsEdit))),
      m_skip(new QCheckBox(QStringLiteral("Skip this plan for VARLO File"))),
      m_ok(nullptr) {
    setWindowTitle(QStringLiteral("Edit CP Number & Lot For VARLO File"));
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("CP Number"), m_cp);
    boxes->addRow(QStringLiteral("Lot (s)"), m_lots);
    layout->addLayout(boxes);
    layout->addWidget(m_skip);
    // The tick is set before the signal is connected, so opening the dialog does not count as a
    // toggle by the user.
    m_skip->setChecked(form.skipBox);
    m_lots->setReadOnly(form.lotsReadOnly);
    m_ok = AddOkRow(layout, true);
    connect(m_skip, &QCheckBox::toggled, this, [this](bool ticked) {
        m_form.OnSkipToggled(ticked);
        // The form decides whether the lots may be edited, so its flag is read again after each
        // toggle.
        m_lots->setReadOnly(m_form.lotsReadOnly);
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    WatchEnter();
}

void CEditCPDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    m_cp->setFocus();
}

void CEditCPDlg::OnEnterKey(QWidget* focused) {
    using Focus = EditCpForm::Focus;
    const Focus at = focused == m_cp     ? Focus::CpNumber
                     : focused == m_lots ? Focus::Lots
                     : focused == m_ok   ? Focus::OkButton
                                         : Focus::Other;
    if (at == Focus::OkButton) {
        OnOk();
        return;
    }
    // The form supplies the order of the fields. If it names neither the lots nor OK, the focus
    // stays where it is.
    const Focus next = EditCpForm::NextOnEnter(at);
    if (next == Focus::Lots) m_lots->setFocus();
    if (next == Focus::OkButton) m_ok->setFocus();
}

void CEditCPDlg::OnOk() {
    m_form.cpEdit = FromQString(m_cp->text());
    m_form.lotsEdit = FromQString(m_lots->text());
    m_form.skipBox = m_skip->isChecked();
    if (m_form.OnOk() == FormClose::Ok) {
        accept();
        return;
    }
    // After a refusal the form flags the field at fault; the CP number wins if both are flagged.
    // Its text is selected so that typing replaces it.
    if (m_form.selectCp) {
        m_cp->setFocus();
        m_cp->selectAll();
    } else if (m_form.selectLots) {
        m_lots->setFocus();
        m_lots->selectAll();
    }
}

// ---- MOSS attributes

CMossAttribDlg::CMossAttribDlg(MossAttribForm& form, QWidget* parent)
    : QDialog(parent),
      m_form(form),
      m_name(new QLineEdit(ToQString(form.nameEdit))),
      m_grid(new QtGrid),
      m_delete(new QPushButton(QStringLiteral("Delete"))),
      m_ok(new QPushButton(QStringLiteral("OK"))) {
    setWindowTitle(QStringLiteral("Dialog"));
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Building Name")));
    nameRow->addWidget(m_name);
    layout->addLayout(nameRow);
    m_grid->setMinimumSize(480, 220);
    layout->addWidget(m_grid);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    for (QPushButton* button : {m_delete, m_ok, cancel}) button->setAutoDefault(false);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The listener needs the grid's engine, so it is made after the grid, and Show then fills the
    // grid before the dialog appears.
    m_listener = std::make_unique<CMossAttribGrid>(m_grid->Engine(), m_form);
    m_listener->Show();
    connect(m_delete, &QPushButton::clicked, this, [this] {
        m_form.OnDelete();
        m_listener->Show();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_form.nameEdit = FromQString(m_name->text());
        if (m_form.OnOk() == FormClose::Ok) accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_form.OnCancel();
        reject();
    });
}

// The grid is a child widget, deleted later by the QWidget destructor. The listener goes first,
// while the grid it was built on still exists.
CMossAttribDlg::~CMossAttribDlg() { m_listener.reset(); }

void CMossAttribDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_name->setFocus();
}

void CMossAttribDlg::keyPressEvent(QKeyEvent* event) {
    // Enter is swallowed here, so it neither closes the dialog nor presses a button.
    if (IsEnterKey(*event)) return;
    // QDialog answers Escape with reject() and does not go through the Cancel button's handler, so
    // the form is told of the cancel here.
    if (event->key() == Qt::Key_Escape) m_form.OnCancel();
    QDialog::keyPressEvent(event);
}

int16_t RunMossAttribDialog(MossAttribForm& form) {
    // Open runs before the dialog is built because the constructor takes the name and the grid's
    // contents from the form.
    form.Open();
    CMossAttribDlg dialog(form, CadDialogOwner());
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

bool ReadPictureFile(const std::string& file, CanvasPicture& out) {
    QImageReader reader(QString::fromStdString(FsPath(file).string()));
    const QImage read = reader.read();
    // A failed read leaves `out` as it was.
    if (read.isNull()) return false;
    // ARGB32 gives every pixel one 32-bit value whatever the file's own format, which is what lets
    // a row be copied as uint32_t below.
    const QImage image = read.convertToFormat(QImage::Format_ARGB32);
    out.width = image.width();
    out.height = image.height();
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        // Rows are packed without gaps, so row y starts at y * width: in a picture 4 pixels wide,
        // row 2 starts at index 8. The cast keeps the product from overflowing an int.
        std::copy(line, line + out.width, out.pixels.begin() + static_cast<ptrdiff_t>(y) * out.width);
    }
    return true;
}
