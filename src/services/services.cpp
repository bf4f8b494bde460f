#include "services/services.h"

#include "core/content.h"
#include "core/files.h"
#include "core/paths.h"
#include "services/content_loader.h"
#include "services/save_manager.h"

namespace xianlu {

namespace {
Services* g_current = nullptr;
}

Services::Services(ServicesConfig config) : _config(std::move(config)) {
  files::ensure_dir(_config.data_dir);
  ContentDir::set_root(_config.content_root);
  _content_loader = std::make_unique<ContentLoader>();
  _save_manager = std::make_unique<SaveManager>(_config.data_dir, _config.headless);
  _previous = g_current;
  g_current = this;
}

Services::~Services() { g_current = _previous; }

Services* Services::current() { return g_current; }

ServicesConfig Services::default_config(const std::filesystem::path& exe_dir) {
  return ServicesConfig{default_user_data_dir(), ContentDir::discover(exe_dir)};
}

}  // namespace xianlu
