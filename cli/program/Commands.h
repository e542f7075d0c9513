// The three subcommands. Each returns the exit status or throws CliError.
#pragma once

#include "cli/program/Arguments.h"

namespace speklor::cli {

int RunRender(const Arguments& args);
int RunInfo(const Arguments& args);
int RunDemo(const Arguments& args);

} // namespace speklor::cli
