#pragma once

#include <QByteArray>
#include <QStringList>

// A table as the spreadsheets used in Germany open it without an import dialog: UTF-8 with a byte-order mark
// (without it Excel reads the bytes as Windows-1252 and the umlauts break), ';' between fields (',' is the
// decimal comma there), a field quoted when it holds ';', '"', CR or LF, with '"' doubled (RFC 4180), and
// CRLF after every row. The first row is the header.
class CsvWriter {
public:
    explicit CsvWriter(const QStringList& header);

    void addRow(const QStringList& fields);
    // The whole file: the byte-order mark, the header and every row added.
    QByteArray data() const { return m_data; }

    // One field as it stands in the file.
    static QString field(const QString& text);

private:
    QByteArray m_data;
};
