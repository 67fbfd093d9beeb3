// Asking for the pet picker from anywhere in the window. The flag is set
// before the event, so a profile panel that mounts after it (the settings
// page opened for the request) still opens the picker.

import { raisePageEvent } from "../../../shared/pageEvents";

let pending = false;

/** Asks the profile panel for its pet picker; the caller opens the settings page. */
export function requestPetPicker(): void {
  pending = true;
  raisePageEvent("rarederuza:open-pet-picker");
}

/** Whether a request is waiting, clearing it. */
export function takePetPickerRequest(): boolean {
  const was = pending;
  pending = false;
  return was;
}
