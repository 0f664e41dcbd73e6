// State of the configuration files: what the last load gave and what the summary last showed.
#pragma once

#include <string>

namespace tessary::wizard {

struct FilesState {};

}  // namespace tessary::wizard
