// What the makers made and kept: the user's photo character and drawn pets
// (with which is in use), everyone's custom looks, and the room pictures a
// room's host drew.

import type { SupabaseClient } from "@supabase/supabase-js";
import { callProcedure, columnsOf, readRows, type LookCustomRow } from "../../client/contract";
import { failureText } from "../../shared/backendErrors";
import { setCustomLook, type CustomLook } from "../../shared/looks/customLooks";
import { announceArt, roomArtOf, roomArtUrls } from "../../shared/roomPictures";

export interface MyPhoto {
  id: string;
  poses: string[];
  createdAt: string;
}
export interface MyPet {
  id: string;
  name: string | null;
  createdAt: string;
}
export interface MyCustomLook {
  characterKind: "photo" | "look";
  photo: MyPhoto | null;
  pet: MyPet | null;
}
export interface DrawnPetEntry {
  id: string;
  name: string;
  createdAt: string;
  inUse: boolean;
}
export interface RoomPictureEntry {
  id: string;
  thumbUrl: string;
  current: boolean;
  createdAt: string;
}

export const USE_PET_TEXTS = {
  not_found: "That pet is not there anymore. Close this and try again.",
  not_authenticated: "You are signed out. Sign in again, then try.",
  other: "Could not switch pets. Check your connection and try again.",
} as const;

/** The text of a failed pet switch, by the backend's word. */
export function petSwitchErrorText(failure: unknown): string {
  const message = failureText(failure);
  if (/not_found/.test(message)) return USE_PET_TEXTS.not_found;
  if (/not[ _]authenticated/.test(message)) return USE_PET_TEXTS.not_authenticated;
  return USE_PET_TEXTS.other;
}

const NO_LOOK: MyCustomLook = { characterKind: "look", photo: null, pet: null };
const str = (v: unknown) => (typeof v === "string" ? v : "");

export interface MadeThingsApi {
  usePhotoCharacter(on: boolean): Promise<void>;
  deletePhotoCharacter(): Promise<void>;
  drawnPets(): Promise<DrawnPetEntry[]>;
  /** Switches pets, then stores the new look as the user's look override so every view shows it. */
  usePet(id: string | null): Promise<void>;
  deletePet(id: string | null): Promise<void>;
  myCustomLook(): Promise<MyCustomLook>;
  customLooksOf(
    userIds: readonly string[],
  ): Promise<Map<string, { characterKind: "photo" | "look"; photoId: string | null; petId: string | null }>>;
  /** The user's own drawn pictures of a room, newest first, marked where one is on. */
  listRoomPictures(roomId: string): Promise<RoomPictureEntry[]>;
  /** Puts one of the user's pictures up in the room, or none to go back to its scene. */
  chooseRoomPicture(roomId: string, artId: string | null): Promise<void>;
}

export function createMadeThingsApi(client: () => Promise<SupabaseClient>): MadeThingsApi {
  const me = async (c: SupabaseClient) => (await c.auth.getSession()).data.session?.user.id ?? null;
  const customRow = async (c: SupabaseClient, id: string) =>
    readRows<LookCustomRow>(await callProcedure(c, "get_looks_custom", { p_user_ids: [id] }))[0] ?? null;

  const myCustomLook = async (): Promise<MyCustomLook> => {
    const c = await client();
    const id = await me(c);
    if (!id) return NO_LOOK;
    const row = await customRow(c, id);
    const [photo, pet] = await Promise.all([
      row?.photo_character_id
        ? c
            .from("photo_characters")
            .select(columnsOf("photo_characters"))
            .eq("id", row.photo_character_id)
            .maybeSingle()
        : null,
      row?.custom_pet_id
        ? c.from("custom_pets").select(columnsOf("custom_pets")).eq("id", row.custom_pet_id).maybeSingle()
        : null,
    ]);
    const photoRow = photo?.data as Record<string, unknown> | null | undefined;
    const petRow = pet?.data as Record<string, unknown> | null | undefined;
    return {
      characterKind: row?.character_kind === "photo" && photoRow && !photoRow.deleted_at ? "photo" : "look",
      photo:
        photoRow && !photoRow.deleted_at
          ? {
              id: str(photoRow.id),
              poses: Array.isArray(photoRow.poses) ? photoRow.poses.map(String) : [],
              createdAt: str(photoRow.created_at),
            }
          : null,
      pet:
        petRow && !petRow.deleted_at
          ? { id: str(petRow.id), name: str(petRow.name).trim() || null, createdAt: str(petRow.created_at) }
          : null,
    };
  };

  return {
    async usePhotoCharacter(on) {
      await callProcedure(await client(), "use_photo_character", { p_on: on });
    },
    async deletePhotoCharacter() {
      await callProcedure(await client(), "delete_photo_character");
    },
    async drawnPets() {
      const c = await client();
      const id = await me(c);
      if (!id) return [];
      const [row, pets] = await Promise.all([
        customRow(c, id),
        c
          .from("custom_pets")
          .select(columnsOf("custom_pets"))
          .is("deleted_at", null)
          .order("created_at", { ascending: false }),
      ]);
      if (pets.error) throw pets.error;
      return ((pets.data ?? []) as unknown as Record<string, unknown>[])
        .filter((p) => typeof p.id === "string" && p.id !== "" && !p.deleted_at)
        .map((p) => ({
          id: str(p.id),
          name: str(p.name).trim(),
          createdAt: str(p.created_at),
          inUse: p.id === row?.custom_pet_id,
        }));
    },
    async usePet(id) {
      const c = await client();
      try {
        await callProcedure(c, "use_custom_pet", { p_id: id as string });
      } catch (failure) {
        throw new Error(petSwitchErrorText(failure), { cause: failure });
      }
      const userId = await me(c);
      const look = await myCustomLook().catch(() => null);
      if (userId && look) {
        const override: CustomLook = {
          characterKind: look.characterKind,
          photo: look.photo ? { id: look.photo.id } : null,
          pet: look.pet ? { id: look.pet.id } : null,
        };
        setCustomLook(userId, override);
      }
    },
    async deletePet(id) {
      await callProcedure(await client(), "delete_custom_pet", { p_id: id as string });
    },
    myCustomLook,
    async customLooksOf(userIds) {
      const out = new Map<string, { characterKind: "photo" | "look"; photoId: string | null; petId: string | null }>();
      try {
        const rows = readRows<LookCustomRow>(
          await callProcedure(await client(), "get_looks_custom", { p_user_ids: [...userIds] }),
        );
        for (const r of rows) {
          out.set(r.user_id, {
            characterKind: r.character_kind === "photo" && r.photo_character_id ? "photo" : "look",
            photoId: r.photo_character_id,
            petId: r.custom_pet_id,
          });
        }
      } catch {
        out.clear();
      }
      return out;
    },
    async listRoomPictures(roomId) {
      const c = await client();
      const [listed, current] = await Promise.all([
        callProcedure(c, "list_my_room_art", { p_room: roomId }),
        callProcedure(c, "get_room_art", { p_room: roomId }),
      ]);
      const currentId = readRows<{ id?: string }>(current)[0]?.id ?? null;
      return readRows<Record<string, unknown>>(listed)
        .filter((row) => typeof row.id === "string" && roomArtOf(row) !== null)
        .map((row) => ({
          id: str(row.id),
          thumbUrl: roomArtUrls(str(row.id))?.thumbUrl ?? "",
          current: row.id === currentId,
          createdAt: str(row.created_at),
        }));
    },
    async chooseRoomPicture(roomId, artId) {
      await callProcedure(await client(), "choose_room_art", { p_room: roomId, p_art_id: artId });
      announceArt(artId);
    },
  };
}
