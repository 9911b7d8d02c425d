/*
 * Derives the probe's file name by inserting "_probe" before the shipped name's last dot.
 */
#include "tests/testbed/probe_module.h"

#include "sim/loader/module.h"

namespace testbed {

std::string ProbeModuleName()
{
    std::string name = sim::Module::ShippedName();
    name.insert(name.rfind('.'), "_probe");
    return name;
}

}  // namespace testbed
