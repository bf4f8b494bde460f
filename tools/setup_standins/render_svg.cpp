// Renders SVG files to PNG at their own size with Qt's SVG renderer:
//   render_svg in.svg out.png [in.svg out.png ...]
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  for (int i = 1; i + 1 < argc; i += 2) {
    QSvgRenderer svg(QString::fromLocal8Bit(argv[i]));
    if (!svg.isValid()) {
      std::fprintf(stderr, "render_svg: cannot read %s\n", argv[i]);
      return 1;
    }
    QImage image(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[i + 1]), "PNG")) {
      std::fprintf(stderr, "render_svg: cannot write %s\n", argv[i + 1]);
      return 1;
    }
  }
  return 0;
}
