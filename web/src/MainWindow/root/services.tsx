// The main window's services reach its components through one context:
// the engine's snapshots and the command sender, the backend facade and the
// per-feature stores. Components never import the backend client, an API
// module's instance or the bridge for themselves, so a screen renders in a
// test with whatever services the test hands it (see testing/renderScreen).

import { createContext, useContext, type ReactNode } from "react";
import { SnapshotProvider } from "../../shared/snapshotSlice";
import type { AppServices } from "./appServices";

const ServicesContext = createContext<AppServices | null>(null);

export function ServicesProvider({ services, children }: { services: AppServices; children: ReactNode }) {
  return (
    <ServicesContext.Provider value={services}>
      <SnapshotProvider value={services.snapshots}>{children}</SnapshotProvider>
    </ServicesContext.Provider>
  );
}

export function useServices(): AppServices {
  const services = useContext(ServicesContext);
  if (!services) throw new Error("useServices needs a ServicesProvider above it");
  return services;
}
