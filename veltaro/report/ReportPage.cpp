#include "veltaro/report/ReportPage.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include "veltaro/contest/ContestCsv.h"
#include "veltaro/texts/ProgramLanguage.h"

namespace veltaro::report {

using platform::Status;

QByteArray tableCsv(const Table& table) {
    QByteArray out = contest::csvLine(table.headers, u',');
    for (const QStringList& row : table.rows) {
        out += contest::csvLine(row, u',');
    }
    return out;
}

QString htmlPage(const QString& title, const QStringList& lines, const QStringList& notes,
                 const QList<Table>& tables) {
    QString html = QStringLiteral(
                       "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>%1</title>\n"
                       "<style>\n"
                       "body { font-family: 'DejaVu Sans', sans-serif; margin: 1em; }\n"
                       "table { border-collapse: collapse; margin-bottom: 1.5em; }\n"
                       "th, td { border: 1px solid #999; padding: 2px 6px; text-align: right; white-space: nowrap; }\n"
                       "th { background: #ddd; }\n"
                       "td.text { text-align: left; }\n"
                       "p.note { color: #a00; }\n"
                       "@media print {\n"
                       "  @page { size: A4 landscape; margin: 12mm; }\n"
                       "  body { margin: 0; font-size: 9pt; }\n"
                       "  th { background: none; }\n"
                       "  thead { display: table-header-group; }\n"
                       "  tr { page-break-inside: avoid; }\n"
                       "  h2 { page-break-after: avoid; }\n"
                       "}\n"
                       "</style></head><body>\n<h1>%1</h1>\n")
                       .arg(title.toHtmlEscaped());
    for (const QString& line : lines) {
        html += QStringLiteral("<p>%1</p>\n").arg(line.toHtmlEscaped());
    }
    for (const QString& note : notes) {
        html += QStringLiteral("<p class=\"note\">%1</p>\n").arg(note.toHtmlEscaped());
    }
    for (const Table& table : tables) {
        html += QStringLiteral("<h2>%1</h2>\n<table>\n<thead><tr>").arg(table.title.toHtmlEscaped());
        for (const QString& header : table.headers) {
            html += QStringLiteral("<th>%1</th>").arg(header.toHtmlEscaped());
        }
        html += QStringLiteral("</tr></thead>\n<tbody>\n");
        for (const QStringList& row : table.rows) {
            html += QStringLiteral("<tr>");
            for (const QString& cell : row) {
                // Numbers to the right, text to the left.
                bool number = false;
                QString(cell).remove(u'(').remove(u')').remove(u'=').toDouble(&number);
                html += number || cell == u"-" ? QStringLiteral("<td>%1</td>").arg(cell.toHtmlEscaped())
                                               : QStringLiteral("<td class=\"text\">%1</td>").arg(cell.toHtmlEscaped());
            }
            html += QStringLiteral("</tr>\n");
        }
        html += QStringLiteral("</tbody></table>\n");
    }
    html += QStringLiteral("</body></html>\n");
    return html;
}

Status writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Status::failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
    file.write(bytes);
    if (!file.commit()) {
        return Status::failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
    return Status::success();
}

Status writePdfFile(const QString& path, const QString& title, const QPageLayout& layout,
                    const std::function<void(QPdfWriter&)>& paint) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Status::failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setPageLayout(layout);
        paint(writer);
    }
    if (!file.commit()) {
        return Status::failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
    return Status::success();
}

Status writePdf(const QString& path, const QString& html, const QString& title) {
    return writePdfFile(path, title,
                        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                                    QPageLayout::Millimeter),
                        [&html](QPdfWriter& writer) {
                            QTextDocument document;
                            document.setHtml(html);
                            document.print(&writer);
                        });
}

std::unique_ptr<QCoreApplication> toolApplication(int& argc, char** argv, bool pdf) {
    if (pdf && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::unique_ptr<QCoreApplication> application =
        pdf ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // Built into the tool: it fails only on a faulty build, which the tests catch.
    (void)texts::useLanguage(fai::Language::English);
    return application;
}

}  // namespace veltaro::report
