#include "shell/app_window.h"

#include <QGuiApplication>
#include <QQuickView>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "core/content.h"
#include "core/files.h"
#include "services/audio/audio_manager.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/window_size.h"

namespace xianlu {

namespace {

// Seconds from this process's start to now, from the kernel's record of it.
double seconds_since_process_start() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1.0;
  // Field 22 (starttime) counted from the state field, which is field 3.
  std::size_t pos = close + 2;
  for (int field = 3; field < 22 && pos != std::string::npos; ++field) pos = text.find(' ', pos) + 1;
  const double start_ticks = std::strtod(text.c_str() + pos, nullptr);
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double ticks_per_second = static_cast<double>(sysconf(_SC_CLK_TCK));
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - start_ticks / ticks_per_second;
}

}  // namespace

int run_window(int argc, char** argv, const WindowOptions& options) {
  ServicesConfig config = Services::default_config(std::filesystem::absolute(argv[0]).parent_path());
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--content") config.content_root = argv[++i];
    else if (a == "--data") config.data_dir = argv[++i];
  }
  // One game process per data folder, as in the terminal.
  files::FolderLock lock(config.data_dir);
  if (lock.blocks_start()) {
    std::fprintf(stderr, "%s\n", lock.refusal(config.data_dir).c_str());
    return 1;
  }
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("xianlu"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("仙路"));

  // Sound needs a display; the offscreen test platform counts only when asked.
  config.audio_output = AudioManager::output_for_display(QGuiApplication::platformName().toStdString(),
                                                         qEnvironmentVariableIsSet("XIANLU_OFFSCREEN_AUDIO"));
  Services services(config);
  AppContext context(services);

  QQuickView view;
  AppContext::configure_engine(*view.engine());
  view.setTitle(QStringLiteral("仙路"));
  view.setColor(Qt::black);
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  // A size that suits the screen, or the shape asked for; the screens lay
  // themselves out again on every resize.
  const QSize available = view.screen() ? view.screen()->availableGeometry().size() : QSize();
  const std::optional<QSize> size = WindowShape::size_for(options.window_shape, available);
  if (!size) {
    std::fprintf(stderr, "%s：%s\n", WindowShape::USAGE, options.window_shape.toUtf8().constData());
    return 2;
  }
  view.resize(*size);

  if (!options.quit_at_first_frame_of.isEmpty()) {
    const QString wanted = options.quit_at_first_frame_of;
    auto seen = std::make_shared<bool>(false);
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&context, &app, wanted, seen] {
      if (*seen || context.router()->current_path() != wanted) return;
      *seen = true;
      std::printf("startup: first frame of %s %.0f ms after process start\n", wanted.toUtf8().constData(),
                  seconds_since_process_start() * 1000.0);
      std::fflush(stdout);
      app.quit();
    });
    // A screen that never comes is reported, not waited for.
    QTimer::singleShot(20000, &app, [&app, wanted] {
      std::fprintf(stderr, "startup: no frame of %s within 20 s\n", wanted.toUtf8().constData());
      app.exit(1);
    });
  }

  view.setSource(QUrl(QStringLiteral("qrc:/Xianlu/AppShell.qml")));
  if (view.status() == QQuickView::Error) {
    for (const auto& e : view.errors()) std::fprintf(stderr, "%s\n", e.toString().toUtf8().constData());
    return 1;
  }
  view.show();
  context.start_frames();
  return app.exec();
}

}  // namespace xianlu
