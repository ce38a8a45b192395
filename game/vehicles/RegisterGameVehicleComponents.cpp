/*
 * Enters the vehicle component types in the shared ComponentRegistry. Each Register call names one
 * type and lists the members it exposes, with BT_REQUIRED marking some of them apart from the
 * plain BT_FIELD entries. BT_STATIC adds members that belong to the class rather than to one
 * instance. A member added to one of these classes is not registered until it gets an entry here.
 */
#include "game/vehicles/RegisterGameVehicleComponents.h"

#include "engine/core/ComponentType.h"
#include "game/vehicles/ButtonScript.h"
#include "game/vehicles/CarControls.h"
#include "game/vehicles/CarScript.h"
#include "game/vehicles/HelicopterControls.h"
#include "game/vehicles/MissileScript.h"
#include "game/vehicles/RotateWheels.h"
#include "game/vehicles/TankControls.h"

namespace bt {

void RegisterGameVehicleComponents() {
  ComponentRegistry& reg = ComponentRegistry::Instance();

  // Bullets and missiles both lower CarTotals: a total of 300 reaches zero after thirty bullets of
  // 10 or one missile.
  reg.Register<CarScript>({
      BT_FIELD(CarScript, CarTotals),
      BT_FIELD(CarScript, DidExplode),
      BT_FIELD(CarScript, ExplosionMaterial),
      BT_FIELD(CarScript, DroveCar),
      BT_FIELD(CarScript, StartDriveTimer),
      BT_FIELD(CarScript, DriveTimer),
  });
  BT_STATIC(CarScript, Player);

  reg.Register<CarControls>({
      BT_FIELD(CarControls, Car),
      BT_REQUIRED(CarControls, CenterOfMass),
      BT_FIELD(CarControls, CarCenterOfMass),
      BT_REQUIRED(CarControls, FR),
      BT_REQUIRED(CarControls, FL),
      BT_REQUIRED(CarControls, RR),
      BT_REQUIRED(CarControls, RL),
      BT_FIELD(CarControls, VerticalInput),
      BT_FIELD(CarControls, HorizontalInput),
      BT_FIELD(CarControls, ForwardTorque),
      BT_FIELD(CarControls, TurnSpeed),
      BT_REQUIRED(CarControls, EngineAudio),
  });

  // InvertRotation negates RotationSpeed at scene start, so the two combine: 5 with the flag set
  // runs at -5, but -5 with it set runs at 5.
  reg.Register<RotateWheels>({
      BT_REQUIRED(RotateWheels, Wheel1),
      BT_REQUIRED(RotateWheels, Wheel2),
      BT_REQUIRED(RotateWheels, Wheel3),
      BT_REQUIRED(RotateWheels, Wheel4),
      BT_FIELD(RotateWheels, RotationSpeed),
      BT_FIELD(RotateWheels, InvertRotation),
  });

  // Private working state, such as the 0.3 s MissileFireTimer, is not listed and starts from the
  // initialisers in the class.
  reg.Register<HelicopterControls>({
      BT_REQUIRED(HelicopterControls, MainRotor),
      BT_REQUIRED(HelicopterControls, TailRotor),
      BT_FIELD(HelicopterControls, max_Rotor_Force),
      BT_FIELD(HelicopterControls, max_Rotor_Velocity),
      BT_FIELD(HelicopterControls, max_tail_Rotor_Force),
      BT_FIELD(HelicopterControls, max_Tail_Rotor_Velocity),
      BT_FIELD(HelicopterControls, forward_Rotor_Torque_Multiplier),
      BT_FIELD(HelicopterControls, sideways_Rotor_Torque_Multiplier),
      BT_FIELD(HelicopterControls, MobileFlying),
      BT_FIELD(HelicopterControls, HorizontalMobileInput),
      BT_FIELD(HelicopterControls, VerticalMobileInput),
      BT_FIELD(HelicopterControls, CrashSound),
      BT_FIELD(HelicopterControls, LandingSound),
      BT_REQUIRED(HelicopterControls, MissileR),
      BT_REQUIRED(HelicopterControls, MissileL),
      BT_REQUIRED(HelicopterControls, HelicopterAimTarget),
      BT_REQUIRED(HelicopterControls, MissileRLocation),
      BT_REQUIRED(HelicopterControls, MissileLLocation),
      BT_FIELD(HelicopterControls, MissileSpeed),
      BT_REQUIRED(HelicopterControls, HelicopterFire),
  });
  // One value serves all helicopters, so these stay out of the per-instance list above.
  BT_STATIC(HelicopterControls, rotor_Velocity);
  BT_STATIC(HelicopterControls, FiredMissles);
  BT_STATIC(HelicopterControls, ControlBools);

  reg.Register<ButtonScript>();

  // RotationSpeed also decides how far the barrel overshoots its limit, which is tested before
  // each turn: raised from 0, steps of 5 stop at 35, steps of 20 at 40. A stored BarrelV3 is
  // overwritten every frame while RotationPoint is set.
  reg.Register<TankControls>({
      BT_FIELD(TankControls, Tank),
      BT_REQUIRED(TankControls, Barrel),
      BT_REQUIRED(TankControls, RotationPoint),
      BT_FIELD(TankControls, RotationSpeed),
      BT_FIELD(TankControls, RotateUp),
      BT_FIELD(TankControls, RotateDown),
      BT_FIELD(TankControls, RotateRight),
      BT_FIELD(TankControls, RotateLeft),
      BT_FIELD(TankControls, BarrelV3),
  });

  // The missile's reference to its own object is not listed, because OnCreate fills it.
  reg.Register<MissileScript>({BT_REQUIRED(MissileScript, Explosion)});
}

}  // namespace bt
