/*
 * Registers the navigation mesh's surface and agent components under their names.
 */
#include "agents/AgentsTypes.h"

#include "agents/NavMeshAgent.h"
#include "agents/NavMeshSurface.h"

namespace busline {

void RegisterAgentsTypes(TypeRegistry& types) {
    types.Add<NavMeshSurface>("NavMeshSurface");
    types.Add<NavMeshAgent>("NavMeshAgent");
}

}  // namespace busline
