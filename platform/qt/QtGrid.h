#pragma once
// The grid window: a table view over the grid engine. The model asks the
// engine for each cell it paints, so no object exists per cell; the view
// turns Qt's keys and mouse into the engine's user input.

#include <QAbstractTableModel>
#include <QFont>
#include <QTableView>
#include <string>
#include <vector>

#include "platform/GridEngine.h"

class QAbstractButton;
class QLineEdit;
class QMimeData;

class QtGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QtGridModel(GridEngine& engine, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_engine(engine) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : m_cols;
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Brings the model's shape to the engine's.
    void SyncShape();

private:
    QVariant CellData(int col, int row, int role) const;

    GridEngine& m_engine;
    int m_rows = 0;
    int m_cols = 0;
};

class QtGrid : public QTableView, private GridPresenter {
    Q_OBJECT
public:
    explicit QtGrid(QWidget* parent = nullptr);
    ~QtGrid() override;

    GridEngine& Engine() { return m_engine; }
    GridSurface& Surface() { return m_engine; }
    // The widget that takes the keys now: the editor while it is open.
    QWidget* FocusTarget();
    QLineEdit* Editor() const { return m_editor; }
    // Where a cell lies in the viewport.
    QRect CellRect(int col, int row) const;
    // Copy and Paste of the Edit menu, through the system clipboard.
    void CopyToClipboard();
    void PasteFromClipboard();
    // The key code of the grid layer for a Qt key, kGridKeyNone for a
    // character key.
    static int MapKey(int qtKey);
    // The last shown column widens to fill the rows' area, never below the
    // width the engine gives it.
    void SetLastColumnFills(bool fills);
    // A press dragged out of the grid carries the selection as text.
    void SetDragOut(bool on) { m_dragOut = on; }
    bool DragOut() const { return m_dragOut; }
    // What such a drag carries: the engine's copy of the selection.
    QMimeData* DragData() const;

signals:
    // The rows' area or the height of its rows changed: `height` is the
    // rows' area height, and the engine holds the rows' laid-out height and
    // the whole rows that fit.
    void RowsAreaChanged(int height);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void OpenEditor(int col, int row, const std::string& text) override;
    void CloseEditor() override;
    std::string EditorText() const override;
    void ShapeChanged(int oldRows, int newRows) override;
    void Redraw(int col, int row) override;
    void CurrentChanged(int col, int row) override;
    void TopRowChanged(int row) override;
    void LayoutChanged() override;
    int ShowPopup(int col, int row, const std::vector<GridMenuItem>& items) override;
    // Measures the rows as laid out, whatever the face's metrics made of
    // the engine's row height, and tells the engine and the owner.
    void MeasureRows();
    void FitLastColumn();
    // The engine's width, widened to the text the column must hold.
    int ShownColWidth(int col) const;
    // The widest line of a column's fitted text at the cells' font and at
    // the heading's, in whole pixels, margins left out. Kept per column
    // until its text or a font changes: a layout measures only what
    // changed, and each distinct line once.
    struct FitMeasure {
        std::string text;
        QFont cells;
        QFont heading;
        int cellsWidth = 0;
        int headingWidth = 0;
    };
    const FitMeasure& MeasureFitText(int col, const std::string& text) const;
    bool HeaderEvent(bool top, QEvent* e);
    void PaintCorner();

    GridEngine m_engine;
    QtGridModel* m_model = nullptr;
    QLineEdit* m_editor = nullptr;
    QAbstractButton* m_corner = nullptr;
    int m_pressCol = -2;
    int m_pressRow = -2;
    // The cell of the last left press, -2 before any.
    int m_lastPressCol = -2;
    int m_lastPressRow = -2;
    bool m_syncingTop = false;
    bool m_lastColumnFills = false;
    bool m_dragOut = false;
    mutable std::vector<FitMeasure> m_fitMeasures;
};
