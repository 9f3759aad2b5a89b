#pragma once
// The seams the main window's commands reach the outside world through.
#include "platform/collation.h"
#include "platform/file_system.h"
#include "platform/main_view.h"
#include "platform/profile.h"
#include "platform/resolver_cache.h"
#include "platform/system_info.h"
#include "platform/user_interface.h"
#include "platform/version_info.h"

namespace vantrel {

struct Platform {
  FileSystem& files;
  SystemInfo& system;
  VersionInfo& version;
  Profile& profile;
  UserInterface& ui;
  MainView& view;
  Collation& collation;
  ResolverCache& resolverCache;
};

}  // namespace vantrel
