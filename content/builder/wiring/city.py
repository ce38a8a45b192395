"""Wiring of the game's city classes into the scenes: the traffic spawner, the
cars' waypoint drivers and the pedestrians."""

from scenekit import C, find, find_all, walk, attach

# The traffic templates, Car1 to Car7, in the spawner's table order.
TRAFFIC_SLOTS = ["TrafficSedan", "TrafficTaxi", "TrafficVan", "TrafficPickup", "TrafficHatch",
                 "TrafficSports", "TrafficSUV"]

# How the traffic drives. Its speed follows the distance to the next waypoint,
# so a waypoint counted as reached from further off keeps the cars moving
# through it; a heading that turns at 1 per second keeps them in their lane
# round the corners (they cut them by about a metre).
WAYPOINT_RADIUS = 3.0   # metres
STEER_DAMPING = 1.0     # per second

# Walking pace of the pedestrians, metres per second.
WALKING_SPEED = 1.2


def free_roam(objects):
    spawner = C("CarSpawnScript")
    for i, slot in enumerate(TRAFFIC_SLOTS, start=1):
        spawner[f"Car{i}"] = slot + "/Car"
    for i in range(1, 5):
        spawner[f"SpawnPos{i}"] = f"SpawnPos{i}"
        spawner[f"Waypoints{i}"] = f"Waypoints{i}"
    attach(find(objects, "TrafficSpawner"), spawner)

    for slot in TRAFFIC_SLOTS:
        attach(find(objects, slot + "/Car"),
               C("SeekSteer", loop=True, waypointRadius=WAYPOINT_RADIUS, damping=STEER_DAMPING))
    # Every other car that is not a parked "Cars" has a driver that stays off:
    # the player's cars and the mission cars stand where the scene puts them.
    for _, obj in walk(objects):
        kids = [k["name"] for k in obj.get("children", [])]
        if "EnterArea" in kids and obj["name"] not in ("Cars", "Car") and not obj.get("template"):
            attach(obj, C("SeekSteer", enabled=False))

    for walker in find_all(objects, "Audience"):
        attach(walker, C("CharacterWalkAnimation", MovingForce=WALKING_SPEED))


def start_screen(objects):
    pass
