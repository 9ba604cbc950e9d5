#pragma once
// "Layer" (806) and "Merge Layer" (224) over their forms
// (cad/LayerForms.h), and the Qt set of the layer dialogs ("Level"
// included) that the drawing view opens.

#include "cad/LayerForms.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// Edit 1000 "Layer Name" (19 characters), OK, Cancel.
class CLayerDlg : public EnterDialog {
public:
    explicit CLayerDlg(LayerNameForm& form, QWidget* parent = nullptr);
    QLineEdit* NameEdit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnOk();

    LayerNameForm& m_form;
    QLineEdit* m_edit;
    QPushButton* m_ok;
};

// Read-only "Source Layer" and "Target  Layer"; "Merge By" with "Real
// Point", "Match Point By Graphic", "Match Point By Coordinates"; the four
// coordinate boxes, editable only with the last; OK, Cancel.
class CMergeLayerDlg : public EnterDialog {
public:
    explicit CMergeLayerDlg(MergeLayerForm& form, QWidget* parent = nullptr);
    QRadioButton* RealPoint() const { return m_real; }
    QRadioButton* ByGraphic() const { return m_graphic; }
    QRadioButton* ByCoordinates() const { return m_coordinates; }
    QLineEdit* SourceX() const { return m_sourceX; }
    QLineEdit* SourceY() const { return m_sourceY; }
    QLineEdit* TargetX() const { return m_targetX; }
    QLineEdit* TargetY() const { return m_targetY; }
    QPushButton* OkButton() const { return m_ok; }

private:
    void Select(int16_t mode);
    void OnOk();

    MergeLayerForm& m_form;
    QRadioButton* m_real;
    QRadioButton* m_graphic;
    QRadioButton* m_coordinates;
    QLineEdit* m_sourceX;
    QLineEdit* m_sourceY;
    QLineEdit* m_targetX;
    QLineEdit* m_targetY;
    QPushButton* m_ok;
};

// Makes the Qt dialogs the ones the view opens.
void InstallQtLayerDialogs();
