#include "csv_writer.h"

CsvWriter::CsvWriter(const QStringList& header)
    : m_data("\xEF\xBB\xBF")
{
    addRow(header);
}

void CsvWriter::addRow(const QStringList& fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u';';
        line += field(fields[i]);
    }
    line += QStringLiteral("\r\n");
    m_data += line.toUtf8();
}

QString CsvWriter::field(const QString& text)
{
    const bool quoted =
            text.contains(u';') || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
    if (!quoted)
        return text;
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}
