// The main window's backend client and the engine's facade over it. The
// services load this module by itself, once the engine has started on a
// late facade, so the first snapshot does not wait for the client.

import { backendClient, clearStoredSession } from "../../client/backendClient";
import { createBackendFacade } from "../backend/backendFacade";
import { facadeReaders } from "./facadeReaders";

export { backendClient };

export const facade = createBackendFacade({ client: backendClient, clearStoredSession, readers: facadeReaders });
