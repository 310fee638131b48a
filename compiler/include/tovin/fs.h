#pragma once
// The compiler's way to files: the Fs interface an embedder implements, the operating
// system's StdFs, their OsResult and OsError, and the Rc that holds an Fs.
#include "error/os_error.h"
#include "options/fs.h"
#include "options/std_fs.h"
#include "utils/rc.h"
