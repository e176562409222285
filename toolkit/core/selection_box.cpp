#include "selection_box.h"

#include <algorithm>
#include <utility>

namespace {

// Simple (length-keeping) case folding, one UTF-16 unit at a time: the field
// keeps the typed part, so folded and unfolded texts must align by index.
QChar folded(QChar c)
{
    const char16_t unit = c.unicode();
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? QChar(char16_t(unit + 0x20)) : c;
    return c.isSurrogate() ? c : c.toCaseFolded();
}

QString folded(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (QChar c : text)
        *out++ = folded(c);
    return result;
}

// Where a single-step removal of the code point before or after `pos` ends.
qsizetype previousBoundary(const QString& text, qsizetype pos)
{
    if (pos >= 2 && text[pos - 1].isLowSurrogate() && text[pos - 2].isHighSurrogate())
        return pos - 2;
    return pos - 1;
}

qsizetype nextBoundary(const QString& text, qsizetype pos)
{
    if (pos + 1 < text.size() && text[pos].isHighSurrogate() && text[pos + 1].isLowSurrogate())
        return pos + 2;
    return pos + 1;
}

// A lone surrogate half, or text that cuts a pair at its end, is cut back to whole code points.
QStringView wholeCodePoints(QStringView text, qsizetype maxUnits)
{
    QStringView kept = text.first(std::min(text.size(), maxUnits));
    if (!kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1);
    return kept;
}

} // namespace

SelectionBox::SelectionBox(QStringList items)
    : m_items(std::move(items))
{
    foldItems();
}

void SelectionBox::foldItems()
{
    qsizetype total = 0;
    for (const QString& item : std::as_const(m_items))
        total += item.size();
    m_foldedItems = QString(total, Qt::Uninitialized);
    m_foldedStarts.clear();
    m_foldedStarts.reserve(m_items.size() + 1);
    QChar* out = m_foldedItems.data();
    qsizetype offset = 0;
    for (const QString& item : std::as_const(m_items)) {
        m_foldedStarts.push_back(offset);
        for (QChar c : item)
            *out++ = folded(c);
        offset += item.size();
    }
    m_foldedStarts.push_back(offset);
}

QString SelectionBox::selectedText() const
{
    return m_text.mid(selectionStart(), selectionEnd() - selectionStart());
}

int SelectionBox::findPrefix(QStringView prefix) const
{
    if (prefix.isEmpty())
        return m_items.isEmpty() ? -1 : 0;
    const QString key = folded(prefix);
    const QChar* keyData = key.constData();
    const qsizetype keySize = key.size();
    const QChar* items = m_foldedItems.constData();
    for (size_t row = 0; row + 1 < m_foldedStarts.size(); ++row) {
        const qsizetype start = m_foldedStarts[row];
        // Most rows differ in the first unit; only then compare the rest.
        if (m_foldedStarts[row + 1] - start >= keySize && items[start] == keyData[0] &&
                std::equal(keyData + 1, keyData + keySize, items + start + 1)) {
            return int(row);
        }
    }
    return -1;
}

void SelectionBox::setItems(QStringList items)
{
    m_items = std::move(items);
    foldItems();
    m_index = -1;
    forgetEdits();
}

void SelectionBox::setItemIndex(int position)
{
    if (position == m_index)
        return;
    forgetEdits();
    if (position >= 0 && position < count()) {
        showRow(position);
        return;
    }
    m_index = -1;
    m_text.clear();
    m_anchor = m_caret = 0;
}

void SelectionBox::setText(const QString& text)
{
    const State before = state();
    m_text = wholeCodePoints(text, maxTextLength).toString();
    if (m_index >= 0 && m_text != m_items[m_index])
        m_index = -1;
    m_anchor = m_caret = int(m_text.size());
    if (state() != before)
        forgetEdits();
}

void SelectionBox::setEditSelection(int anchor, int caret)
{
    const int size = int(m_text.size());
    anchor = std::clamp(anchor, 0, size);
    caret = std::clamp(caret, 0, size);
    // Typing somewhere else is another edit.
    if (anchor != m_anchor || caret != m_caret)
        endRun();
    m_anchor = anchor;
    m_caret = caret;
}

void SelectionBox::selectAll()
{
    setEditSelection(0, int(m_text.size()));
}

void SelectionBox::focusIn(bool highlightAll)
{
    if (highlightAll)
        selectAll();
}

template <typename Edit> bool SelectionBox::recordEdit(EditRun run, Edit edit)
{
    State before = state();
    const bool raised = edit();
    if (state() == before)
        return raised;
    if (run == EditRun::None || run != m_run || !m_undoState)
        m_undoState = std::move(before);
    m_redoState.reset();
    m_run = run;
    return raised;
}

bool SelectionBox::typeCharacter(QStringView character)
{
    return recordEdit(EditRun::Typing, [&] { return insertCharacter(character); });
}

bool SelectionBox::insertCharacter(QStringView character)
{
    const char32_t codePoint = character.isEmpty() ? 0 : character.toUcs4().value(0);
    const bool wholeCodePoint = character.size() == (QChar::requiresSurrogates(codePoint) ? 2 : 1);
    // Control characters are keys, not text; a Win32 field ignores them as well.
    if (!wholeCodePoint || QChar::category(codePoint) == QChar::Other_Control)
        return false;

    if (m_autoComplete) {
        // Complete from the text before the highlight, or from the whole field.
        QString search = hasSelection() ? m_text.left(selectionStart()) : m_text;
        search.append(character);
        const int row = findPrefix(search);
        if (row >= 0) {
            const int previous = m_index;
            m_index = row;
            m_text = search;
            m_text.append(QStringView(m_items[row]).sliced(search.size()));
            m_anchor = int(search.size());
            m_caret = int(m_text.size());
            if (m_autoDropDown)
                m_dropped = true;
            return row != previous;
        }
    }

    QString edited = m_text;
    edited.replace(selectionStart(), selectionEnd() - selectionStart(), character.toString());
    if (edited.size() > maxTextLength)
        return false;
    if (m_autoDropDown)
        m_dropped = true;
    return applyEdit(std::move(edited), selectionStart() + int(character.size()));
}

bool SelectionBox::backspace()
{
    return recordEdit(EditRun::Backspace, [this] { return removeBackward(); });
}

bool SelectionBox::removeBackward()
{
    qsizetype start = selectionStart();
    qsizetype end = selectionEnd();
    if (start == end && start > 0)
        start = previousBoundary(m_text, start);
    // The row goes first, then the shortened text; even an empty field raises the event.
    m_index = -1;
    m_text.remove(start, end - start);
    m_anchor = m_caret = int(start);
    return true;
}

bool SelectionBox::deleteForward()
{
    return recordEdit(EditRun::Delete, [this] { return removeForward(); });
}

bool SelectionBox::removeForward()
{
    qsizetype start = selectionStart();
    qsizetype end = selectionEnd();
    if (start == end) {
        if (end >= m_text.size())
            return false;
        end = nextBoundary(m_text, end);
    }
    QString edited = m_text;
    edited.remove(start, end - start);
    return applyEdit(std::move(edited), int(start));
}

bool SelectionBox::paste(QStringView clip)
{
    // A single-line field takes the clipboard's first line only.
    const auto lineBreak =
            std::find_if(clip.begin(), clip.end(), [](QChar c) { return c == u'\n' || c == u'\r'; });
    QStringView line = clip.first(lineBreak - clip.begin());
    const qsizetype room = maxTextLength - (m_text.size() - (selectionEnd() - selectionStart()));
    line = wholeCodePoints(line, room);

    QString edited = m_text;
    edited.replace(selectionStart(), selectionEnd() - selectionStart(), line.toString());
    if (edited == m_text)
        return false;
    const int caret = selectionStart() + int(line.size());
    return recordEdit(EditRun::None, [&] { return applyEdit(std::move(edited), caret); });
}

bool SelectionBox::cut()
{
    if (!hasSelection())
        return false;
    QString edited = m_text;
    edited.remove(selectionStart(), selectionEnd() - selectionStart());
    const int caret = selectionStart();
    return recordEdit(EditRun::None, [&] { return applyEdit(std::move(edited), caret); });
}

bool SelectionBox::userEdit(const QString& text, int caret)
{
    const QString kept = wholeCodePoints(text, maxTextLength).toString();
    if (kept == m_text) {
        setEditSelection(caret, caret);
        return false;
    }
    return recordEdit(EditRun::None, [&] { return applyEdit(kept, caret); });
}

bool SelectionBox::pick(int position)
{
    if (position < 0 || position >= count())
        return false;
    m_dropped = false;
    forgetEdits();
    showRow(position);
    return true;
}

bool SelectionBox::arrow(int delta)
{
    if (delta == 0 || count() == 0)
        return false;
    // With no row, Down starts at the top and Up has nowhere to go.
    if (m_index < 0 && delta < 0)
        return false;
    // 64-bit so that no delta can overflow before the clamp.
    const qint64 from = m_index < 0 ? -1 : m_index;
    const int target = int(std::clamp<qint64>(from + delta, 0, count() - 1));
    if (target == m_index)
        return false;
    forgetEdits();
    showRow(target);
    return true;
}

bool SelectionBox::undo()
{
    if (!m_undoState)
        return false;
    m_redoState = state();
    restore(*std::exchange(m_undoState, std::nullopt));
    return true;
}

bool SelectionBox::redo()
{
    if (!m_redoState)
        return false;
    m_undoState = state();
    restore(*std::exchange(m_redoState, std::nullopt));
    return true;
}

void SelectionBox::restore(State state)
{
    m_index = state.index;
    m_text = std::move(state.text);
    m_anchor = state.anchor;
    m_caret = state.caret;
    endRun();
}

void SelectionBox::forgetEdits()
{
    m_undoState.reset();
    m_redoState.reset();
    endRun();
}

bool SelectionBox::applyEdit(QString text, int caret)
{
    m_text = std::move(text);
    m_anchor = m_caret = std::clamp(caret, 0, int(m_text.size()));
    m_index = -1;
    return true;
}

void SelectionBox::showRow(int position)
{
    m_index = position;
    m_text = m_items[position];
    selectAll();
}
