/*
 * Declares a modal coordinate dialog that keeps no record data itself: the values live in the form
 * it refers to. Its action handlers are public, so they can be called directly as well as by a
 * click, and the accessors give access to the widgets they read. Each handler takes the widgets'
 * contents, runs the form and shows it again, in that order.
 */
#pragma once
// "Coordinate" (dialog 106): the widgets over CoordinateForm, which holds
// what the dialog shows and decides.

#include <string>

#include "compute/CoordinateForm.h"
#include "platform/qt/EnterDialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CCoordinateDlg : public EnterDialog {
public:
    CCoordinateDlg(CoordinateForm& form, QWidget* parent = nullptr);

    QLineEdit* StationEdit() const { return m_station; }
    QLineEdit* NorthingEdit() const { return m_northing; }
    QLineEdit* EastingEdit() const { return m_easting; }
    QLineEdit* ReferenceEdit() const { return m_reference; }
    QCheckBox* FixedBox() const { return m_fixed; }
    QListWidget* List() const { return m_list; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* ConversionButton() const { return m_conversion; }

    void OnSave();
    void OnConversion();
    void OnListDoubleClick(int row);

protected:
    void OnEnterKey(QWidget* focused) override;

private:
    void TakeView();
    // The flag says whether the list rows are rebuilt as well as the boxes.
    void ShowForm(bool list);
    CoordinateForm::Control ControlOf(QWidget* widget) const;

    // Held by reference, so the form must outlive the dialog.
    CoordinateForm& m_form;
    QLineEdit* m_station = nullptr;
    QLineEdit* m_northing = nullptr;
    QLineEdit* m_easting = nullptr;
    QLineEdit* m_reference = nullptr;
    QCheckBox* m_fixed = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_conversion = nullptr;
    QListWidget* m_list = nullptr;
};

// Runs the dialog on the open job, with the station preset when not empty.
void RunCoordinateDialog(QWidget* parent, const std::string& station, int16_t forceFixed);
