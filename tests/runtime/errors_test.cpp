// The module the fatal report names: the one named for the file's folder, or
// the file's stem.
#include "runtime/errors.h"

#include <gtest/gtest.h>

namespace quol {
namespace {

TEST(Errors, ModuleNameIsTheOneNamedForTheFoldersElseTheFileStem) {
    NameModule("/src/layer", "one-module");
    NameModule("/src/other/", "OTHER");
    NameModule("/src/other", "RENAMED");
    struct Row {
        const char* file;
        const char* module;
    };
    const Row rows[] = {
        {"/src/runtime/console.cpp", "CONSOLE "},
        {"/build/src/rhymes/rhyme_index.cpp", "RHYMEIND"},
        {"/src/layer/shell.cpp", "ONEMODUL"},
        {"/src/layer/deeper/page.cpp", "ONEMODUL"},
        {"/src/other/x.cpp", "RENAMED "},
        // A folder of the same name elsewhere, or one that only starts alike, is not the layer's.
        {"/home/src/layer/shell.cpp", "SHELL   "},
        {"/src/layers/shell.cpp", "SHELL   "},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ModuleName(RaisedAt{row.file, 1}), row.module) << row.file;
}

}  // namespace
}  // namespace quol
