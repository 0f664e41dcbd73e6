// Build tool: turns the help document's Markdown into the PDF that the wizard's Help button opens.
//
//   make_help_pdf <help.md> <help.pdf>
//
// A4 pages with margins, the document's title and the page number in a running footer. It runs
// without a display (the offscreen platform is forced), and writes beside the target first so a
// failed run never leaves half a document where the old one was.
//
// The fonts are named, not left to the machine: the first family of each list that is installed,
// embeddable and has every character it must show; without one the tool fails. Before painting it
// checks that every line of text was laid out on a page, and fails rather than drop any.
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>
#include <QSet>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QAbstractTextDocumentLayout>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>

namespace {

constexpr int kResolution = 300;           // dots per inch of the PDF's page coordinates
constexpr qreal kMarginMm = 20.0;          // page margin on every side
constexpr qreal kFooterMm = 10.0;          // room kept at the foot of the body for the page line
constexpr qint64 kMaxSourceBytes = 1 << 20;  // the help text is a few dozen kilobytes
constexpr qreal kBodyPoints = 10;
constexpr qreal kCodePoints = 9;           // commands, paths and names in code spans and blocks

// Families tried in order: the first is the one the build installs; the others serve where it is
// missing. Each must carry TrueType outlines, since only those are embedded as text that a viewer
// can search and copy.
constexpr const char* kBodyFamilies[] = {"DejaVu Sans", "Liberation Sans", "Noto Sans"};
constexpr const char* kCodeFamilies[] = {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono"};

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

// A code block: a command to type. The importer marks it with the code language property.
bool IsCodeBlock(const QTextBlock& block) {
  const QTextBlockFormat format = block.blockFormat();
  return format.hasProperty(QTextFormat::BlockCodeLanguage) || format.hasProperty(QTextFormat::BlockCodeFence) ||
         format.nonBreakableLines();
}

// Text set in the code font: a code span (fixed pitch) or any text of a code block.
bool IsCode(const QTextBlock& block, const QTextFragment& fragment) {
  return fragment.charFormat().fontFixedPitch() || IsCodeBlock(block);
}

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
    if (IsCodeBlock(block)) {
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

// Why `font` cannot print `needed` as embedded text; empty when it can. Each of the four faces
// counts, since bold and italic are separate files that the machine may lack or take elsewhere.
QString FontProblem(QFont font, const QString& family, const QSet<char32_t>& needed) {
  for (const bool bold : {false, true}) {
    for (const bool italic : {false, true}) {
      font.setBold(bold);
      font.setItalic(italic);
      const QFontInfo info(font);
      if (info.family() != family) return QStringLiteral("not installed (got %1)").arg(info.family());
      const QRawFont raw = QRawFont::fromFont(font);
      if (!raw.isValid() || raw.fontTable("glyf").isEmpty()) {
        return QStringLiteral("no TrueType outlines in %1").arg(info.styleName());
      }
      // OS/2 fsType: 2 forbids embedding, bit 9 allows bitmaps only; both leave text as pictures.
      const QByteArray os2 = raw.fontTable("OS/2");
      const int fs_type = os2.size() >= 10 ? (static_cast<uchar>(os2[8]) << 8) | static_cast<uchar>(os2[9]) : 0;
      if (fs_type == 2 || (fs_type & 0x200) != 0) return QStringLiteral("may not be embedded");
      for (char32_t c : needed) {
        if (!raw.supportsCharacter(c)) {
          return QStringLiteral("lacks U+%1 in %2").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).arg(info.styleName());
        }
      }
    }
  }
  return {};
}

// The first family of `families` that passes FontProblem at `points`; nullopt, with the reasons on
// stderr, when none does.
template <size_t N>
std::optional<QFont> ChooseFont(const char* const (&families)[N], qreal points, const QSet<char32_t>& needed) {
  for (const char* name : families) {
    const QString family = QString::fromLatin1(name);
    QFont font(family);
    font.setPointSizeF(points);
    const QString problem = FontProblem(font, family, needed);
    if (problem.isEmpty()) return font;
    std::fprintf(stderr, "make_help_pdf: font %s: %s\n", name, qPrintable(problem));
  }
  return std::nullopt;
}

// The characters that the document shows in code (`code` true) or in running text.
QSet<char32_t> CharactersOf(const QTextDocument& doc, bool code) {
  QSet<char32_t> used;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (IsCode(block, it.fragment()) != code) continue;
      for (char32_t c : it.fragment().text().toUcs4()) {
        if (c > U' ' && c != QChar::Nbsp && c != QChar::LineSeparator) used.insert(c);
      }
    }
  }
  return used;
}

// Code spans and blocks come from the importer in the platform's fixed font, whatever family and
// size that is; they take the chosen one. The stretches are collected first, since a format change
// merges and splits the fragments being walked.
void SetCodeFont(QTextDocument& doc, const QFont& code) {
  QList<std::pair<int, int>> stretches;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (IsCode(block, fragment)) stretches.append({fragment.position(), fragment.length()});
    }
  }
  QTextCharFormat format;
  format.setFontFamilies(QStringList{code.family()});
  format.setFontPointSize(code.pointSizeF());
  QTextCursor cursor(&doc);
  cursor.beginEditBlock();
  for (const auto& [position, length] : stretches) {
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
  }
  cursor.endEditBlock();
}

// Lays the whole document out again, at once. The layout otherwise works lazily, a stretch at a
// time as positions are asked for, and relays out only around an edit: an edit made while it was
// part way left the blocks past its frontier without lines, so they were never painted (a fifth
// of the text, depending on where the fonts put the page breaks).
void LayOutWhole(QTextDocument& doc) {
  doc.markContentsDirty(0, doc.characterCount());
  (void)doc.documentLayout()->documentSize();  // finishes the layout
}

// The first text that the layout left off its pages: a block without lines, a stretch of a block
// that no line holds, or a line across a page break (the page's clip would cut it). Empty when
// every character sits on a page.
QString LostText(const QTextDocument& doc) {
  const qreal page_height = doc.pageSize().height();
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    if (text.trimmed().isEmpty()) continue;
    const QTextLayout* lines = block.layout();
    const int count = lines != nullptr ? lines->lineCount() : 0;
    const QTextLine last = count > 0 ? lines->lineAt(count - 1) : QTextLine();
    if (count == 0 || last.textStart() + last.textLength() < text.size()) {
      return QStringLiteral("not laid out: \"%1\"").arg(text.left(60));
    }
    const qreal top = layout->blockBoundingRect(block).top();
    for (int i = 0; i < count; ++i) {
      const QTextLine line = lines->lineAt(i);
      const qreal line_top = top + line.y();
      const qreal line_bottom = line_top + line.height();
      if (static_cast<int>(line_top / page_height) != static_cast<int>((line_bottom - 1) / page_height)) {
        return QStringLiteral("across a page break: \"%1\"").arg(text.mid(line.textStart(), line.textLength()));
      }
    }
  }
  return {};
}

// A heading left alone at the foot of a page moves to the next page, with what it introduces.
// One heading is moved at a time, since each move shifts everything after it; each decision reads
// a whole layout.
void KeepHeadingsWithText(QTextDocument& doc) {
  const qreal page_height = doc.pageSize().height();
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  for (int round = 0; round < doc.blockCount(); ++round) {
    LayOutWhole(doc);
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
  doc.setDocumentMargin(0);
  doc.setMarkdown(markdown);
  std::optional<QFont> body = ChooseFont(kBodyFamilies, kBodyPoints, CharactersOf(doc, false));
  std::optional<QFont> code = ChooseFont(kCodeFamilies, kCodePoints, CharactersOf(doc, true));
  if (!body || !code) return Fail("no usable font for", body ? "code" : "the text");
  // No ligatures: words copied or searched in a viewer must read as typed ("fi", not one glyph).
  // Any letter spacing other than none switches them off in the text shaper; a twentieth of a dot
  // at this resolution cannot be seen.
  body->setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
  doc.setDefaultFont(*body);
  SetCodeFont(doc, *code);
  SpaceBlocks(doc);
  StyleTables(doc.rootFrame());

  const QString title = TitleOf(doc);
  writer.setTitle(title);

  // Everything below is in the writer's dots, with the origin at the top-left of the margins.
  const QRectF paper = writer.pageLayout().paintRectPixels(kResolution);
  const qreal footer = kFooterMm * kResolution / 25.4;
  // Whole dots: the layout places lines in 64ths of a dot, so the page breaks it keeps to fall
  // exactly where each page's slice is cut.
  const QSizeF body_size(paper.width(), std::floor(paper.height() - footer));
  doc.setPageSize(body_size);  // the layout breaks lines and blocks at these page heights
  KeepHeadingsWithText(doc);
  LayOutWhole(doc);
  if (const QString lost = LostText(doc); !lost.isEmpty()) return Fail("text left off the pages", lost);
  const int pages = doc.pageCount();

  QPainter painter;
  if (!painter.begin(&writer)) return Fail("cannot paint", target_path);
  QFont small = *body;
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
