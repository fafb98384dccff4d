#include "engine/first_person.h"
namespace hunt {
void registerFirstPersonComponents(Registry&) {}
void installFirstPerson(World&) {}
}  // namespace hunt
