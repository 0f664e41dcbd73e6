// Build tool: turns the help document's Markdown into the PDF that the wizard's Help button opens.
//
//   make_help_pdf <help.md> <help.pdf>
//
// A4 pages with margins, the document's title and the page number in a running footer. It runs
// without a display (the offscreen platform is forced), and writes beside the target first so a
// failed run never leaves half a document where the old one was.
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QAbstractTextDocumentLayout>

#include <cstdio>
#include <iterator>

namespace {

constexpr int kResolution = 300;           // dots per inch of the PDF's page coordinates
constexpr qreal kMarginMm = 20.0;          // page margin on every side
constexpr qreal kFooterMm = 10.0;          // room kept at the foot of the body for the page line
constexpr qint64 kMaxSourceBytes = 1 << 20;  // the help text is a few dozen kilobytes

// Paragraph spacing in points, by heading level (0 = body text, lists and tables).
struct Spacing {
  qreal top;
  qreal bottom;
};
constexpr Spacing kSpacing[] = {{0, 6}, {0, 12}, {16, 6}, {12, 4}, {8, 3}, {6, 2}, {6, 2}};

int Fail(const char* what, const QString& detail) {
  std::fprintf(stderr, "make_help_pdf: %s: %s\n", what, qPrintable(detail));
  return 1;
}

qreal PointsToDots(qreal points) { return points * kResolution / 72.0; }

// Lengths in the document's formats (margins, padding, borders) are in pixels of a 96 dpi screen;
// the layout scales them to the PDF's resolution itself.
qreal PointsToLayout(qreal points) { return points * 96.0 / 72.0; }

// Gives headings, paragraphs and lists the air a printed page needs; the importer leaves them tight.
void SpaceBlocks(QTextDocument& doc) {
  QTextCursor cursor(&doc);
  cursor.beginEditBlock();
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    int level = block.blockFormat().headingLevel();
    if (level < 0 || level >= static_cast<int>(std::size(kSpacing))) level = 0;
    QTextBlockFormat format = block.blockFormat();
    format.setTopMargin(PointsToLayout(kSpacing[level].top));
    format.setBottomMargin(PointsToLayout(kSpacing[level].bottom));
    if (QTextList* list = block.textList(); list != nullptr && level == 0) {
      // Items sit close together; the last one keeps a paragraph's distance from what follows.
      const bool last = list->itemNumber(block) == list->count() - 1;
      format.setBottomMargin(PointsToLayout(last ? kSpacing[0].bottom : 2));
    }
    if (format.nonBreakableLines()) {  // a code block: a command to type
      format.setLeftMargin(PointsToLayout(12));
      format.setBackground(QColor(0xf2, 0xf2, 0xf2));
    }
    cursor.setPosition(block.position());
    cursor.setBlockFormat(format);
  }
  cursor.endEditBlock();
}

// Tables across the page with thin single rules, some padding and a shaded header row.
void StyleTables(QTextFrame* frame) {
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) {
      QTextTableFormat format = table->format();
      format.setBorderCollapse(true);
      format.setBorder(1);  // one layout pixel: the thinnest rule the layout draws
      format.setBorderBrush(QColor(0x88, 0x88, 0x88));
      format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      format.setCellSpacing(0);
      format.setCellPadding(PointsToLayout(3));
      format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
      format.setTopMargin(PointsToLayout(2));
      format.setBottomMargin(PointsToLayout(6));
      format.setHeaderRowCount(1);
      table->setFormat(format);
      for (int column = 0; column < table->columns(); ++column) {
        QTextTableCell cell = table->cellAt(0, column);
        QTextCharFormat shade = cell.format();
        shade.setBackground(QColor(0xe8, 0xe8, 0xe8));
        cell.setFormat(shade);
      }
    }
    StyleTables(child);
  }
}

// A heading left alone at the foot of a page moves to the next page, with what it introduces.
// One heading is moved at a time, since each move shifts everything after it.
void KeepHeadingsWithText(QTextDocument& doc) {
  const qreal page_height = doc.pageSize().height();
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  for (int round = 0; round < doc.blockCount(); ++round) {
    bool moved = false;
    for (QTextBlock block = doc.begin(); block.isValid() && !moved; block = block.next()) {
      QTextBlock next = block.next();
      if (block.blockFormat().headingLevel() <= 0 || !next.isValid()) continue;
      if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) continue;
      const int heading_page = static_cast<int>(layout->blockBoundingRect(block).top() / page_height);
      const QRectF next_rect = layout->blockBoundingRect(next);
      const qreal first_line = next.layout() != nullptr && next.layout()->lineCount() > 0
                                   ? next.layout()->lineAt(0).height()
                                   : next_rect.height();
      const int next_page = static_cast<int>((next_rect.top() + first_line) / page_height);
      if (next_page == heading_page) continue;
      QTextBlockFormat format = block.blockFormat();
      format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      QTextCursor(block).setBlockFormat(format);
      moved = true;
    }
    if (!moved) return;
  }
}

// The document's title: the text of its first level-one heading.
QString TitleOf(const QTextDocument& doc) {
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 1) return block.text().trimmed();
  }
  return QStringLiteral("Help");
}

}  // namespace

int main(int argc, char** argv) {
  // Built and run on machines without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  if (argc != 3) {
    std::fprintf(stderr, "usage: make_help_pdf <help.md> <help.pdf>\n");
    return 2;
  }
  const QString source_path = QString::fromLocal8Bit(argv[1]);
  const QString target_path = QString::fromLocal8Bit(argv[2]);

  QFile source(source_path);
  if (!source.open(QIODevice::ReadOnly)) return Fail("cannot read", source_path);
  if (source.size() > kMaxSourceBytes) return Fail("too large", source_path);
  const QString markdown = QString::fromUtf8(source.readAll());
  if (markdown.trimmed().isEmpty()) return Fail("empty document", source_path);

  if (!QDir().mkpath(QFileInfo(target_path).absolutePath())) {
    return Fail("cannot create the folder of", target_path);
  }
  QSaveFile target(target_path);
  if (!target.open(QIODevice::WriteOnly)) return Fail("cannot write", target_path);

  QPdfWriter writer(&target);
  writer.setResolution(kResolution);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                   QPageLayout::Millimeter));
  writer.setCreator(QStringLiteral("Tessary"));

  QTextDocument doc;
  doc.documentLayout()->setPaintDevice(&writer);
  QFont body(QStringLiteral("DejaVu Sans"));
  body.setStyleHint(QFont::SansSerif);
  body.setPointSizeF(10);
  // No ligatures: words copied or searched in a viewer must read as typed ("fi", not one glyph).
  // Any letter spacing other than none switches them off in the text shaper; a twentieth of a dot
  // at this resolution cannot be seen.
  body.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
  doc.setDefaultFont(body);
  doc.setDocumentMargin(0);
  doc.setMarkdown(markdown);
  SpaceBlocks(doc);
  StyleTables(doc.rootFrame());

  const QString title = TitleOf(doc);
  writer.setTitle(title);

  // Everything below is in the writer's dots, with the origin at the top-left of the margins.
  const QRectF paper = writer.pageLayout().paintRectPixels(kResolution);
  const qreal footer = kFooterMm * kResolution / 25.4;
  const QSizeF body_size(paper.width(), paper.height() - footer);
  doc.setPageSize(body_size);  // the layout breaks lines and blocks at these page heights
  KeepHeadingsWithText(doc);
  const int pages = doc.pageCount();

  QPainter painter;
  if (!painter.begin(&writer)) return Fail("cannot paint", target_path);
  QFont small = body;
  small.setPointSizeF(8);
  for (int page = 0; page < pages; ++page) {
    if (page > 0 && !writer.newPage()) return Fail("cannot add a page to", target_path);

    painter.save();
    const QRectF view(0, page * body_size.height(), body_size.width(), body_size.height());
    painter.translate(0, -view.top());
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();

    // Footer: a thin rule, the title on the left and the page number on the right.
    const qreal rule_y = paper.height() - footer * 0.6;
    painter.setPen(QPen(Qt::gray, PointsToDots(0.5)));
    painter.drawLine(QPointF(0, rule_y), QPointF(paper.width(), rule_y));
    painter.setPen(Qt::black);
    painter.setFont(small);
    const QRectF line(0, rule_y + PointsToDots(2), paper.width(), footer * 0.6);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop, title);
    painter.drawText(line, Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
  }
  if (!painter.end()) return Fail("cannot finish", target_path);
  if (!target.commit()) return Fail("cannot save", target_path);
  return 0;
}
