#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The behaviour of one editable selection box (a combo box with a field and a
// drop-down list), free of any widget so that tests can drive it key by key.
//
// State: the item list, the selected position (-1 for none), the field's text,
// its highlighted part (anchor to caret) and whether the list is open.
//
// Operations named after user input return true when the box raises its
// change event. Operations from code (setItemIndex, setText ...) never do.
//
// The box undoes the user's last edit, as an edit control does: a run of typed
// characters (or of Backspace, or of Delete) counts as one edit; a row picked or
// stepped to, or any change from code, leaves nothing to undo.
// Positions in the text are UTF-16 indices, as in QString and QLineEdit.
class SelectionBox {
public:
    // The longest field text, the same limit QLineEdit keeps by default.
    static constexpr int maxTextLength = 32767;

    SelectionBox() = default;
    explicit SelectionBox(QStringList items);

    // --- State -------------------------------------------------------------
    const QStringList& items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    int itemIndex() const { return m_index; }
    const QString& text() const { return m_text; }
    int anchor() const { return m_anchor; }
    int caret() const { return m_caret; }
    int selectionStart() const { return std::min(m_anchor, m_caret); }
    int selectionEnd() const { return std::max(m_anchor, m_caret); }
    bool hasSelection() const { return m_anchor != m_caret; }
    QString selectedText() const;
    bool isDropped() const { return m_dropped; }
    bool autoComplete() const { return m_autoComplete; }
    bool autoDropDown() const { return m_autoDropDown; }

    // First row, from the top, whose text begins with `prefix`, ignoring
    // case (German letters included); -1 when there is none.
    int findPrefix(QStringView prefix) const;

    // --- From code: never an event ----------------------------------------
    void setItems(QStringList items);
    // Does nothing for the current position; otherwise shows row p with its
    // text wholly highlighted, or for -1 (and any position outside the list)
    // removes the selection and empties the field.
    void setItemIndex(int position);
    // Sets the field. A text other than the selected row's leaves no row.
    void setText(const QString& text);
    void setAutoComplete(bool on) { m_autoComplete = on; }
    void setAutoDropDown(bool on) { m_autoDropDown = on; }
    // Highlight from anchor to caret, as the field reports mouse and caret keys.
    void setEditSelection(int anchor, int caret);
    void selectAll();
    void setDropped(bool dropped) { m_dropped = dropped; }

    // --- From the user: true = raise the change event ---------------------
    // One typed character (a single code point, one or two UTF-16 units).
    bool typeCharacter(QStringView character);
    bool backspace();
    bool deleteForward();
    // Replaces the highlight with the first line of `clip`.
    bool paste(QStringView clip);
    // Removes the highlight; the caller puts selectedText() on the clipboard first.
    bool cut();
    // An edit the field made on its own (context menu, middle-click paste):
    // takes the new text and caret as they are.
    bool userEdit(const QString& text, int caret);
    // A row picked from the open list (mouse or Enter); closes the list.
    bool pick(int position);
    // Arrow and page keys: moves the selection by `delta` rows, clamped.
    bool arrow(int delta);
    // Tab leaves the box: an open list closes.
    void tab() { m_dropped = false; }
    // Keyboard focus arrives. By Tab, a shortcut or the window's activation
    // the whole field is highlighted; a mouse click sets its own caret.
    void focusIn(bool highlightAll);
    // Back to the state before the last edit (text, highlight, row), and forth
    // again; one step each way. Both raise the event when they change anything.
    bool undo();
    bool redo();
    bool canUndo() const { return m_undoState.has_value(); }
    bool canRedo() const { return m_redoState.has_value(); }

private:
    // What an undo brings back.
    struct State {
        int index;
        QString text;
        int anchor;
        int caret;
        bool operator==(const State&) const = default;
    };
    // Edits that continue one another while nothing else comes between.
    enum class EditRun { None, Typing, Backspace, Delete };

    State state() const { return {m_index, m_text, m_anchor, m_caret}; }
    void restore(State state);
    // Runs an edit and, if it changed the box, keeps the state before it for undo
    // (the state before the whole run, while the run goes on).
    template <typename Edit> bool recordEdit(EditRun run, Edit edit);
    // The box changed by other means than an edit: undo would restore a stale state.
    void forgetEdits();
    void endRun() { m_run = EditRun::None; }

    // The edits themselves, unrecorded.
    bool insertCharacter(QStringView character);
    bool removeBackward();
    bool removeForward();

    // After a plain edit the field no longer holds a row's text, so the box
    // reports no row (-1), whatever it showed before; the event is raised.
    bool applyEdit(QString text, int caret);
    void showRow(int position);

    QStringList m_items;
    void foldItems();

    // Case-folded copies of all items in one buffer, each at its offset, so
    // that findPrefix compares plain UTF-16 units without per-item calls.
    QString m_foldedItems;
    std::vector<qsizetype> m_foldedStarts;
    int m_index = -1;
    QString m_text;
    int m_anchor = 0;
    int m_caret = 0;
    bool m_dropped = false;
    bool m_autoComplete = true;
    bool m_autoDropDown = false;
    std::optional<State> m_undoState;
    std::optional<State> m_redoState;
    EditRun m_run = EditRun::None;
};
