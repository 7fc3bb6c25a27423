ardour {
	["type"]    = "dsp",
	name        = "Brisklow Test Chord",
	category    = "Utility",
	license     = "MIT",
	author      = "Brisklow",
	description = [[Holds a chord (or its first keys) while the transport rolls through a range of samples: the note-ons go out at the range's start, the note-offs at its end, each at its exact sample; and moves the modulation wheel once, at a sample of its own.]]
}

-- The chord, with its velocities; where it is pressed and released, where the wheel moves
-- (controller 1 to 64; -1: never) and how many of its keys are played (from the first) are the
-- parameters.
local chord = { { 60, 100 }, { 64, 90 }, { 67, 80 } }

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

function dsp_params ()
	return {
		{ ["type"] = "input", name = "Press", min = 0, max = 1e9, default = 0, integer = true },
		{ ["type"] = "input", name = "Release", min = 0, max = 1e9, default = 45000, integer = true },
		{ ["type"] = "input", name = "Wheel", min = -1, max = 1e9, default = -1, integer = true },
		{ ["type"] = "input", name = "Keys", min = 1, max = 3, default = 3, integer = true },
	}
end

local pressed, released, wheeled = false, false, false

-- Sends status for every key of the chord at sample `at` of the transport, when it lies in this
-- block, and returns whether it did.
local function send (status, at, block_start, n_samples, count, keys)
	if at < block_start or at >= block_start + n_samples then return count, false end
	for n, key in ipairs (chord) do
		if n > keys then break end
		count = count + 1
		midiout[count] = { time = at - block_start + 1, data = { status, key[1], status == 0x90 and key[2] or 0 } }
	end
	return count, true
end

function dsp_run (_, _, n_samples)
	if not Session:transport_rolling () then return end
	local ctrl = CtrlPorts:array ()
	local block_start = Session:transport_sample ()
	local count = 0
	local sent
	if not pressed then
		count, sent = send (0x90, ctrl[1], block_start, n_samples, count, ctrl[4])
		pressed = sent
	end
	if pressed and not released then
		count, sent = send (0x80, ctrl[2], block_start, n_samples, count, ctrl[4])
		released = sent
	end
	local wheel = ctrl[3]
	if not wheeled and wheel >= block_start and wheel < block_start + n_samples then
		count = count + 1
		midiout[count] = { time = wheel - block_start + 1, data = { 0xB0, 1, 64 } }
		wheeled = true
	end
end
