#include "platform/qt/QtGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStringView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtText.h"
#include "platform/qt/TextGuard.h"

namespace {

QColor ToQColor(GridColour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

QVariant QtGridModel::CellData(int col, int row, int role) const {
    if (role != Qt::DisplayRole && role != Qt::ForegroundRole && role != Qt::BackgroundRole &&
        role != Qt::TextAlignmentRole)
        return {};
    const GridCell cell = m_engine.CellForShow(col, row);
    switch (role) {
        case Qt::DisplayRole: return ToQString(cell.m_text);
        case Qt::ForegroundRole: return ToQColor(cell.m_textColour);
        case Qt::BackgroundRole: return ToQColor(cell.m_backColour);
        default: break;
    }
    if (cell.m_align == kGridAlignLeft) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (cell.m_align == kGridAlignRight) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant QtGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    return CellData(index.column(), index.row(), role);
}

QVariant QtGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const int col = orientation == Qt::Horizontal ? section : -1;
    const int row = orientation == Qt::Horizontal ? -1 : section;
    if (role == Qt::BackgroundRole) {
        // A heading keeps the style's look until its grid gives it a colour.
        const GridColour colour = m_engine.CellForShow(col, row).m_backColour;
        return colour == GridCell().m_backColour ? QVariant() : CellData(col, row, role);
    }
    if (role != Qt::DisplayRole) return {};
    return CellData(col, row, role);
}

Qt::ItemFlags QtGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void QtGridModel::SyncShape() {
    const int cols = m_engine.GetNumberCols();
    if (cols != m_cols) {
        beginResetModel();
        m_cols = cols;
        m_rows = m_engine.GetNumberRows();
        endResetModel();
        return;
    }
    const int rows = m_engine.GetNumberRows();
    if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
}

QtGrid::QtGrid(QWidget* parent) : QTableView(parent) {
    m_engine.SetPresenter(this);
    m_model = new QtGridModel(m_engine, this);
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setAutoScroll(false);
    setAcceptDrops(false);
    setDragEnabled(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    // Uniform rows: the headers need no pass over all rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(m_engine.DefaultRowHeight());
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    m_editor = new QLineEdit(viewport());
    m_editor->setFrame(false);
    m_editor->hide();
    m_editor->installEventFilter(this);
    // The corner shows the engine's corner heading.
    m_corner = findChild<QAbstractButton*>();
    if (m_corner) m_corner->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_syncingTop) return;
        m_syncingTop = true;
        m_engine.SetTopRow(value);
        m_syncingTop = false;
    });
}

QtGrid::~QtGrid() { m_engine.SetPresenter(nullptr); }

QWidget* QtGrid::FocusTarget() { return m_editor->isVisible() ? static_cast<QWidget*>(m_editor) : this; }

QRect QtGrid::CellRect(int col, int row) const {
    return QRect(columnViewportPosition(col), rowViewportPosition(row), columnWidth(col), rowHeight(row));
}

int QtGrid::MapKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return kGridKeyEnter;
        case Qt::Key_Tab: return kGridKeyTab;
        case Qt::Key_Backtab: return kGridKeyBackTab;
        case Qt::Key_Escape: return kGridKeyEscape;
        case Qt::Key_Up: return kGridKeyUp;
        case Qt::Key_Down: return kGridKeyDown;
        case Qt::Key_Left: return kGridKeyLeft;
        case Qt::Key_Right: return kGridKeyRight;
        case Qt::Key_PageUp: return kGridKeyPageUp;
        case Qt::Key_PageDown: return kGridKeyPageDown;
        case Qt::Key_Home: return kGridKeyHome;
        case Qt::Key_End: return kGridKeyEnd;
        case Qt::Key_Delete: return kGridKeyDelete;
        case Qt::Key_Backspace: return kGridKeyBackspace;
        case Qt::Key_F12: return kGridKeyF12;
        default: return kGridKeyNone;
    }
}

bool QtGrid::event(QEvent* e) {
    // Tab moves within the grid, never to the next widget.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    // Widths fitted to texts follow the font the cells are drawn with,
    // which the grid may get only when it is placed and shown.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::Show) {
        const bool handled = QTableView::event(e);
        for (int c = 0; c < m_engine.GetNumberCols(); ++c)
            if (!m_engine.IsColHidden(c) && !m_engine.ColFitText(c).empty()) setColumnWidth(c, ShownColWidth(c));
        FitLastColumn();
        return handled;
    }
    return QTableView::event(e);
}

void QtGrid::keyPressEvent(QKeyEvent* e) {
    e->accept();
    const int key = MapKey(e->key());
    if (key != kGridKeyNone) {
        m_engine.UserKey(key);
        return;
    }
    const std::string bytes = FromQString(e->text());
    if (bytes.size() == 1) {
        const auto ch = static_cast<unsigned char>(bytes[0]);
        if ((ch >= 0x20 && ch <= 0x7E) || ch >= 0xA0) {
            m_engine.UserChar(ch);
            return;
        }
    }
    if (e->key() != Qt::Key_Shift && e->key() != Qt::Key_Control && e->key() != Qt::Key_Alt &&
        e->key() != Qt::Key_Meta)
        m_engine.UserKey(kGridKeyOther);
}

void QtGrid::mousePressEvent(QMouseEvent* e) {
    const QModelIndex index = indexAt(e->position().toPoint());
    if (!index.isValid()) return;
    if (e->button() == Qt::LeftButton) {
        m_pressCol = m_lastPressCol = index.column();
        m_pressRow = m_lastPressRow = index.row();
        m_engine.UserPress(index.column(), index.row());
    } else if (e->button() == Qt::RightButton) {
        m_engine.UserRightClick(index.column(), index.row());
    }
}

void QtGrid::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || m_pressCol < -1) return;
    const int col = m_pressCol, row = m_pressRow;
    m_pressCol = m_pressRow = -2;
    m_engine.UserRelease(col, row);
}

void QtGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    const QModelIndex index = indexAt(e->position().toPoint());
    if (e->button() != Qt::LeftButton || !index.isValid()) return;
    // Qt sends a press that comes soon after another and near it as a
    // double click in its place, even when the first went to a message box
    // that has closed since. On another cell than the last press it is a
    // click of its own: the cursor goes there.
    if (m_lastPressCol >= 0 && (index.column() != m_lastPressCol || index.row() != m_lastPressRow)) {
        mousePressEvent(e);
        return;
    }
    m_engine.UserDoubleClick(index.column(), index.row());
}

void QtGrid::mouseMoveEvent(QMouseEvent* e) {
    if (!m_dragOut || !(e->buttons() & Qt::LeftButton) || m_pressCol < 0) return;
    if (viewport()->rect().contains(e->position().toPoint())) return;
    // The press becomes the drag: no release reaches the engine.
    m_pressCol = m_pressRow = -2;
    auto* drag = new QDrag(this);
    drag->setMimeData(DragData());
    drag->exec(Qt::CopyAction);
}

QMimeData* QtGrid::DragData() const {
    auto* data = new QMimeData;
    data->setText(ToQString(m_engine.CopySelection()));
    return data;
}

void QtGrid::wheelEvent(QWheelEvent* e) {
    QScrollBar* bar = verticalScrollBar();
    if (e->angleDelta().y() < 0 && bar->value() >= bar->maximum()) {
        m_engine.UserScrollPastBottom();
        e->accept();
        return;
    }
    QTableView::wheelEvent(e);
}

void QtGrid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    MeasureRows();
}

bool QtGrid::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::Resize) {
        FitLastColumn();
        MeasureRows();
    }
    return QTableView::viewportEvent(e);
}

void QtGrid::SetLastColumnFills(bool fills) {
    m_lastColumnFills = fills;
    FitLastColumn();
}

void QtGrid::FitLastColumn() {
    int last = m_engine.GetNumberCols() - 1;
    while (last >= 0 && m_engine.IsColHidden(last)) --last;
    if (last < 0) return;
    int width = ShownColWidth(last);
    if (m_lastColumnFills) {
        const int rest = viewport()->width() - horizontalHeader()->sectionPosition(last);
        width = std::max(width, rest);
    }
    if (columnWidth(last) != width) setColumnWidth(last, width);
}

int QtGrid::ShownColWidth(int col) const {
    int width = m_engine.GetColWidth(col);
    const std::string& text = m_engine.ColFitText(col);
    if (text.empty()) return width;
    // The cell's text margins on both sides, and the grid line; a title
    // line is drawn in the heading, with the heading's font and margins.
    const int margins = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 3;
    const int headingMargins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 1;
    const FitMeasure& measure = MeasureFitText(col, text);
    return std::max({width, measure.cellsWidth + margins, measure.headingWidth + headingMargins});
}

const QtGrid::FitMeasure& QtGrid::MeasureFitText(int col, const std::string& text) const {
    if (static_cast<int>(m_fitMeasures.size()) <= col) m_fitMeasures.resize(col + 1);
    FitMeasure& measure = m_fitMeasures[col];
    const QFont cellsFont = font();
    const QFont headingFont = horizontalHeader()->font();
    if (measure.text == text && measure.cells == cellsFont && measure.heading == headingFont) return measure;
    measure.text = text;
    measure.cells = cellsFont;
    measure.heading = headingFont;
    measure.cellsWidth = measure.headingWidth = 0;
    // A text is cut as soon as it is wider than its cell by any fraction of
    // a pixel; with fonts hinted only vertically (or scaled) letters are not
    // whole pixels wide, and a width rounded to the nearest pixel can fall
    // short. Widths are therefore rounded up.
    const QFontMetricsF cells(cellsFont);
    const QFontMetricsF heading(headingFont);
    auto whole = [](qreal advance) { return static_cast<int>(std::ceil(advance)); };
    // Each line of the text: a column may fit several, and a long column
    // repeats the same few texts many times over.
    const QString all = ToQString(text);
    QSet<QStringView> measured;
    for (const QStringView line : QStringView(all).tokenize(QLatin1Char('\n'))) {
        if (measured.contains(line)) continue;
        measured.insert(line);
        const QString one = line.toString();
        measure.cellsWidth = std::max(measure.cellsWidth, whole(cells.horizontalAdvance(one)));
        measure.headingWidth = std::max(measure.headingWidth, whole(heading.horizontalAdvance(one)));
    }
    return measure;
}

void QtGrid::MeasureRows() {
    // The header never makes a row lower than its font needs, so a face
    // taller than the one the engine assumed gives taller rows.
    const int h = verticalHeader()->defaultSectionSize();
    m_engine.SetShownRowHeight(h);
    const int height = viewport()->height();
    m_engine.SetVisibleRows(h > 0 ? height / h : 1);
    emit RowsAreaChanged(height);
}

bool QtGrid::HeaderEvent(bool top, QEvent* e) {
    const auto type = e->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
        return false;
    if (type == QEvent::MouseMove) return true;
    auto* m = static_cast<QMouseEvent*>(e);
    QHeaderView* header = top ? horizontalHeader() : verticalHeader();
    const QPoint p = m->position().toPoint();
    const int section = header->logicalIndexAt(top ? p.x() : p.y());
    if (section < 0) return true;
    const int col = top ? section : -1;
    const int row = top ? -1 : section;
    if (m->button() == Qt::RightButton) {
        if (type == QEvent::MouseButtonPress) m_engine.UserRightClick(col, row);
    } else if (m->button() == Qt::LeftButton) {
        if (type == QEvent::MouseButtonPress) m_engine.UserPress(col, row);
        else if (type == QEvent::MouseButtonRelease) m_engine.UserRelease(col, row);
        else m_engine.UserDoubleClick(col, row);
    }
    return true;
}

bool QtGrid::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_corner && e->type() == QEvent::Paint) {
        PaintCorner();
        return true;
    }
    if (watched == horizontalHeader()->viewport()) return HeaderEvent(true, e);
    if (watched == verticalHeader()->viewport()) return HeaderEvent(false, e);
    if (watched == m_editor && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int key = MapKey(k->key());
        switch (key) {
            case kGridKeyEnter:
            case kGridKeyTab:
            case kGridKeyEscape:
            case kGridKeyUp:
            case kGridKeyDown:
            case kGridKeyPageUp:
            case kGridKeyPageDown:
            case kGridKeyBackTab: m_engine.UserKey(key); return true;
            default: break;
        }
    }
    return QTableView::eventFilter(watched, e);
}

void QtGrid::PaintCorner() {
    QStyleOptionHeader option;
    option.initFrom(m_corner);
    // The corner button is disabled (it selects nothing); its heading is
    // drawn as the other headings are.
    option.state |= QStyle::State_Enabled;
    option.palette = palette();
    option.rect = m_corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = ToQString(m_engine.CellForShow(-1, -1).m_text);
    option.textAlignment = Qt::AlignCenter;
    QPainter painter(m_corner);
    m_corner->style()->drawControl(QStyle::CE_Header, &option, &painter, m_corner);
}

void QtGrid::OpenEditor(int col, int row, const std::string& text) {
    m_editor->setGeometry(CellRect(col, row));
    m_editor->setFont(font());
    m_editor->setText(ToQString(text));
    m_editor->setCursorPosition(m_editor->text().size());
    m_editor->show();
    m_editor->setFocus();
}

void QtGrid::CloseEditor() {
    // Focus first: hiding a focused editor would pass focus on with a
    // synthetic Tab.
    if (m_editor->hasFocus()) setFocus();
    m_editor->hide();
}

std::string QtGrid::EditorText() const { return FromQString(m_editor->text()); }

void QtGrid::ShapeChanged(int, int) {
    m_model->SyncShape();
}

void QtGrid::Redraw(int col, int row) {
    if (col == -2 && row == -2) {
        viewport()->update();
        if (m_corner) m_corner->update();
        horizontalHeader()->viewport()->update();
        verticalHeader()->viewport()->update();
    } else if (row == -1) {
        horizontalHeader()->viewport()->update();
        if (col == -1 && m_corner) m_corner->update();
    } else if (col == -1) {
        verticalHeader()->viewport()->update();
    } else if (col == -2) {
        viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
    } else if (row == -2) {
        viewport()->update(QRect(columnViewportPosition(col), 0, columnWidth(col), viewport()->height()));
    } else {
        viewport()->update(CellRect(col, row));
    }
}

void QtGrid::CurrentChanged(int col, int row) {
    if (!m_engine.InGrid(col, row)) return;
    const QModelIndex index = m_model->index(row, col);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void QtGrid::TopRowChanged(int row) {
    if (m_syncingTop) return;
    m_syncingTop = true;
    // Rows appended since the last layout are not in the scroll range yet.
    // The range is brought up to date here as the layout will set it, from
    // the rows that fit at the bottom: a full layout per appended row
    // would be far too slow.
    if (row > verticalScrollBar()->maximum()) {
        const int rows = m_model->rowCount();
        int fit = 0;
        for (int r = rows - 1, height = 0; r >= 0; --r) {
            if (isRowHidden(r)) continue;
            height += rowHeight(r);
            if (height > viewport()->height()) break;
            ++fit;
        }
        const int max = rows - verticalHeader()->hiddenSectionCount() - std::max(fit, 1);
        if (max > verticalScrollBar()->maximum()) verticalScrollBar()->setMaximum(max);
    }
    verticalScrollBar()->setValue(row);
    // The view may stop short of the row: the engine keeps what is shown.
    const int shown = verticalScrollBar()->value();
    if (shown != row) m_engine.SetTopRow(shown);
    m_syncingTop = false;
}

void QtGrid::LayoutChanged() {
    m_model->SyncShape();
    if (!m_engine.FontFace().empty()) {
        QFont f(QString::fromStdString(m_engine.FontFace()));
        f.setStyleHint(QFont::Monospace);
        if (m_engine.FontHeight() > 0) f.setPixelSize(m_engine.FontHeight());
        setFont(f);
        horizontalHeader()->setFont(f);
        verticalHeader()->setFont(f);
    }
    verticalHeader()->setDefaultSectionSize(m_engine.DefaultRowHeight());
    horizontalHeader()->setMinimumHeight(m_engine.GetRowHeight(-1));
    // Rows of wrapped texts taller than the rest.
    for (const auto& [row, height] : m_engine.RowHeights())
        if (row >= 0 && row < m_model->rowCount()) verticalHeader()->resizeSection(row, height);
    verticalHeader()->setFixedWidth(m_engine.SideHeadingWidth());
    for (int c = 0; c < m_engine.GetNumberCols(); ++c) {
        setColumnHidden(c, m_engine.IsColHidden(c));
        if (!m_engine.IsColHidden(c)) setColumnWidth(c, ShownColWidth(c));
    }
    FitLastColumn();
    MeasureRows();
}

int QtGrid::ShowPopup(int col, int row, const std::vector<GridMenuItem>& items) {
    QMenu menu(this);
    for (const GridMenuItem& item : items) menu.addAction(ToQString(item.m_text))->setData(item.m_id);
    // Beside the cell: one cell width right of its right edge, level with its top.
    QPoint at;
    if (col >= 0 && row >= 0) {
        const QRect r = CellRect(col, row);
        at = viewport()->mapToGlobal(QPoint(r.right() + r.width(), r.top()));
    } else {
        at = QCursor::pos();
    }
    QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

void QtGrid::CopyToClipboard() { QApplication::clipboard()->setText(ToQString(m_engine.CopySelection())); }

void QtGrid::PasteFromClipboard() {
    const QString text = QApplication::clipboard()->text();
    if (RefuseUnstorableText(text)) return;
    m_engine.Paste(FromQString(text));
}
