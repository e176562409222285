#pragma once

#include "selection_box.h"

#include <QComboBox>

#include <optional>
#include <utility>

class ItemListModel;
class QAbstractItemView;
class QLineEdit;
class QMenu;

// An editable selection box whose behaviour is SelectionBox's: the QComboBox
// underneath is only its view. Every key, input-method commit, mouse pick,
// wheel step, paste and context-menu edit is turned into a model operation,
// the widget is redrawn from the model, and `OnChange` is emitted when the
// operation raises the change event. Writes from code never emit it.
class TComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(int ItemIndex READ itemIndex WRITE setItemIndex)
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(bool AutoComplete READ autoComplete WRITE setAutoComplete)
    Q_PROPERTY(bool AutoDropDown READ autoDropDown WRITE setAutoDropDown)

public:
    explicit TComboBox(QWidget* parent = nullptr);
    ~TComboBox() override;

    int itemIndex() const { return m_box.itemIndex(); }
    void setItemIndex(int position);
    QString text() const { return m_box.text(); }
    void setText(const QString& text);
    const QStringList& items() const { return m_box.items(); }
    void setItems(const QStringList& items);
    bool autoComplete() const { return m_box.autoComplete(); }
    void setAutoComplete(bool on) { m_box.setAutoComplete(on); }
    bool autoDropDown() const { return m_box.autoDropDown(); }
    void setAutoDropDown(bool on) { m_box.setAutoDropDown(on); }
    // The field's highlighted part as the model keeps it, drawn or not.
    int selectionStart() const { return m_box.selectionStart(); }
    int selectionEnd() const { return m_box.selectionEnd(); }
    bool isListOpen() const { return m_box.isDropped(); }
    // The field as it is drawn (text, highlight, size), for reading only: every change goes through
    // the members above or the user's input.
    const QLineEdit* field() const { return QComboBox::lineEdit(); }

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    // The box's change event.
    void OnChange(QObject* Sender);
    // The field shows another text, whatever changed it; for accessibility, never for behaviour.
    void textShown(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // QComboBox's own ways to change the field, the row or the items would
    // bypass the model; window code uses the members above instead.
    using QComboBox::addItem;
    using QComboBox::addItems;
    using QComboBox::clear;
    using QComboBox::clearEditText;
    using QComboBox::insertItem;
    using QComboBox::insertItems;
    using QComboBox::lineEdit;
    using QComboBox::removeItem;
    using QComboBox::setCompleter;
    using QComboBox::setCurrentIndex;
    using QComboBox::setCurrentText;
    using QComboBox::setEditable;
    using QComboBox::setEditText;
    using QComboBox::setItemText;
    using QComboBox::setLineEdit;
    using QComboBox::setModel;
    using QComboBox::setValidator;
    using QComboBox::setView;

    // Runs one model operation, redraws, and raises the change event if the
    // operation says so.
    template <typename Operation> void apply(Operation operation);
    void render();
    void prepareList();
    void setListOpen(bool open);
    // A key from the box or from its open list, by kind: edits, opening and closing the list,
    // moving the row, Tab, typed text, and last what the field itself handles.
    bool handleKey(QKeyEvent* event, bool fromList);
    std::optional<bool> editKey(QKeyEvent* event);
    std::optional<bool> listKey(QKeyEvent* event);
    std::optional<bool> moveKey(QKeyEvent* event);
    std::optional<bool> tabKey(QKeyEvent* event, bool fromList);
    bool forwardToField(QKeyEvent* event, bool fromList);
    void typeText(QStringView text);
    // The field's edit menu with its undo and redo taken over by the box.
    void prepareEditMenu(QMenu& menu);
    void syncEditSelection();
    // The field's highlight as anchor and caret.
    std::pair<int, int> fieldSelection() const;
    // Puts the box's own anchor and caret into the field, which may show them the other way round.
    void showModelCaret();
    bool showsHighlight() const;

    SelectionBox m_box;
    ItemListModel* m_itemModel;
    QAbstractItemView* m_listView = nullptr;
    QWidget* m_listWindow = nullptr;
    // Set while the widget is redrawn from the model, so that Qt's own
    // notifications of that redraw are not taken for user input.
    bool m_rendering = false;
    bool m_forwardingKey = false;
    // Set once the user moved the caret or highlight in the field; the box's own operations clear it.
    bool m_userPlacedCaret = false;
    // Anchor and caret as the field was last given them.
    std::pair<int, int> m_fieldSelection{0, 0};
    int m_wheelRemainder = 0;
    QString m_shownText;
};

// Defined here for both halves of the box: tcombobox.cpp (drawing, picks, edits from the field) and
// tcombobox_keys.cpp (keys, input method, wheel).
template <typename Operation> void TComboBox::apply(Operation operation)
{
    const bool raised = operation();
    m_userPlacedCaret = false;
    render();
    if (raised)
        Q_EMIT OnChange(this);
}
