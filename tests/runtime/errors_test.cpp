// The module the fatal report names: a layer names its own, or the file's stem counts.
// This file names its module as a layer does, before anything includes errors.h.
#define QUOL_MODULE_NAME "LAYERMOD"

#include "runtime/errors.h"

#include <gtest/gtest.h>

namespace quol {
namespace {

TEST(Errors, ModuleNameIsTheLayersOrTheFileStem) {
    struct Row {
        RaisedAt where;
        const char* module;
    };
    const Row rows[] = {
        {{"src/runtime/console.cpp", 1}, "CONSOLE "},
        {{"/build/src/rhymes/rhyme_index.cpp", 1}, "RHYMEIND"},
        // A folder's name alone makes no module.
        {{"/home/app/src/app/shell.cpp", 1}, "SHELL   "},
        {{"src/app/shell.cpp", 1, "QUOLVANT"}, "QUOLVANT"},
        {{"x.cpp", 1, "long-name-9"}, "LONGNAME"},
    };
    for (const Row& row : rows) EXPECT_EQ(ModuleName(row.where), row.module) << row.where.file;
}

TEST(Errors, RaiseErrorTakesTheModuleTheCallersFileNames) {
    try {
        RaiseError(error::kOutOfMemory);
        FAIL() << "RaiseError returned";
    } catch (const RuntimeError& raised) {
        EXPECT_EQ(raised.Number(), error::kOutOfMemory);
        EXPECT_EQ(ModuleName(raised.Where()), "LAYERMOD");
    }
}

}  // namespace
}  // namespace quol
