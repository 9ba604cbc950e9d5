#!/usr/bin/env python3
"""The solar chain against published algorithms.

1. The declination tables at 0 h UT on every 7th day from 1985 to 2100
   against the apparent geocentric declination of the ephem module.
2. Observations constructed from ephem's Sun, at stations whose latitude is
   what the program derives from their coordinates: the chain must give the
   chosen bearing of the mark plus the convergence within 5 sec, and its sun
   azimuth must agree within 90 sec with the low-precision solar coordinates
   in general use (the almanacs' mean longitude and anomaly series for the
   declination and the equation of time, then the hour angle and the
   spherical azimuth). The fractional-year series (Spencer's) cannot serve:
   it ignores the leap-year cycle and is 0.5 deg off in declination near
   the equinoxes of 2025.

Usage: check_ephem.py <solar_chain executable>
"""
import datetime
import math
import subprocess
import sys

import ephem

ARCSEC = math.pi / 180 / 3600
REFRACTION = 0.0002548066167306681  # the program's, region modes other than 21
PARALLAX = 4.266360393763917e-05


class Chain:
    def __init__(self, program):
        self.proc = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True)

    def ask(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline().split()

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def packed(radians):
    """Radians to packed ddd.mmss with the fraction of a second kept."""
    degrees = math.degrees(radians)
    d = math.floor(degrees)
    minutes = (degrees - d) * 60
    m = math.floor(minutes)
    seconds = (minutes - m) * 60
    return d + m / 100 + seconds / 10000


def wrap(angle):
    return angle % (2 * math.pi)


# TT minus UT of the tables from 2017 on: the last leap seconds held.
TABLES_TT_MINUS_UT = 69.184


def check_tables(chain):
    """The tables at 0 h UT every 7th day. From 2017 on ephem is asked at the
    same dynamical time: the tables hold the last leap seconds while ephem
    extrapolates Delta T (by 107 s in 2080), which alone moves the Sun up to
    2 sec in declination."""
    worst = 0.0
    failures = []
    sun = ephem.Sun()
    day = datetime.date(1985, 1, 1)
    while day <= datetime.date(2100, 12, 31):
        # Day 0 of a month is the last day of the month before.
        answer = chain.ask("dec %d %d %d 0" % (day.year, day.month - 1, day.day))
        if answer[0] != "none":
            when = ephem.Date(day)
            if day.year >= 2017:
                when = ephem.Date(when + (TABLES_TT_MINUS_UT - ephem.delta_t(when)) / 86400)
            sun.compute(when)
            error = abs(float(answer[0]) - math.degrees(sun.g_dec)) * 3600
            worst = max(worst, error)
            if error > 2.0:
                failures.append("%s: %.2f sec" % (day, error))
        day += datetime.timedelta(days=7)
    print("tables against ephem: worst %.2f sec" % worst)
    return failures


def low_precision_azimuth(when_utc, latitude, longitude):
    """Azimuth (radians from north) from the almanacs' low-precision solar
    coordinates (good to about 0.01 deg in declination)."""
    jd = ephem.julian_date(ephem.Date(when_utc))
    d = jd - 2451545.0
    g = math.radians(357.529 + 0.98560028 * d)
    q = 280.459 + 0.98564736 * d
    ecliptic = math.radians(q + 1.915 * math.sin(g) + 0.020 * math.sin(2 * g))
    obliquity = math.radians(23.439 - 0.00000036 * d)
    ra = math.atan2(math.cos(obliquity) * math.sin(ecliptic), math.cos(ecliptic))
    decl = math.asin(math.sin(obliquity) * math.sin(ecliptic))
    eqtime_hours = ((q - math.degrees(ra)) / 15 + 12) % 24 - 12
    hours = when_utc.hour + when_utc.minute / 60 + when_utc.second / 3600
    hour_angle = math.radians(15 * (hours + math.degrees(longitude) / 15 + eqtime_hours - 12))
    azimuth = math.atan2(math.sin(hour_angle),
                         math.cos(hour_angle) * math.sin(latitude)
                         - math.tan(decl) * math.cos(latitude))
    return wrap(azimuth + math.pi)


# Stations about 1.5, 3.7 and 5.5 deg north: state code, northing, easting,
# and a longitude for ephem's observer.
STATIONS = [
    (0, -60000.0, 15000.0, math.radians(103.6)),
    (9, 58000.0, -20000.0, math.radians(101.5)),
    (1, -51000.0, 8000.0, math.radians(100.4)),
]

# Local dates and mean times (UT + 8 h), morning and afternoon, with the
# chosen true bearing of the mark.
TIMES = [
    (2025, 1, 14, 8, 55, 47.0), (2025, 3, 21, 9, 30, 123.5), (2025, 6, 21, 10, 20, 201.25),
    (2025, 9, 23, 10, 30, 300.0), (2025, 12, 22, 14, 30, 15.75), (2026, 2, 3, 15, 10, 88.125),
    (2026, 4, 30, 16, 30, 250.0), (2026, 8, 12, 17, 10, 359.99), (2026, 10, 31, 15, 45, 0.01),
]


def observe(chain, station, when):
    code, northing, easting, longitude = station
    year, month, day, hour, minute, bearing_deg = when
    latitude, convergence = map(float, chain.ask("station %d %r %r" % (code, northing, easting)))
    observer = ephem.Observer()
    observer.lat = latitude
    observer.lon = longitude
    observer.elevation = 0
    observer.pressure = 0  # no refraction: the program's is added below
    sun = ephem.Sun()
    mean = datetime.datetime(year, month, day, hour, minute)
    bearing = math.radians(bearing_deg)
    reference = math.radians(37.5)
    times = []
    horizontal = []
    zenith = []
    altitudes = []
    # Every pointing at the mean time: averaging pointings minutes apart has
    # an error of its own (up to 20 sec at 60 deg for a minute either side),
    # which is the method's, not the chain's.
    for offset in (0, 0, 0, 0):
        local = mean + datetime.timedelta(minutes=offset)
        observer.date = ephem.Date(local - datetime.timedelta(hours=8))
        sun.compute(observer)
        altitude = float(sun.alt)
        observed = altitude
        for _ in range(6):
            observed = altitude + REFRACTION / math.tan(observed)
        times.append((local.hour, local.minute))
        horizontal.append(wrap(reference + float(sun.az) - bearing))
        zenith.append(math.pi / 2 - observed)
        altitudes.append(altitude)
    readings = [0.0] * 10
    readings[0] = reference
    readings[9] = wrap(reference + math.pi)
    readings[1], readings[3] = horizontal[0], horizontal[1]
    readings[5], readings[7] = wrap(horizontal[2] + math.pi), wrap(horizontal[3] + math.pi)
    readings[2], readings[4] = zenith[0], zenith[1]
    readings[6], readings[8] = 2 * math.pi - zenith[2], 2 * math.pi - zenith[3]
    line = "obs %d %r %r %d %d %d " % (code, northing, easting, day, month - 1, year)
    line += " ".join("%d %d" % t for t in times) + " "
    line += " ".join("%.12f" % packed(r) for r in readings)
    answer = chain.ask(line)
    if answer[0] == "none":
        return ["%s %s: no result" % (station[:3], when)], 0, 0
    grid, azimuth, _ = map(float, answer)
    failures = []
    expected = wrap(bearing + convergence)
    off = (grid - expected + math.pi) % (2 * math.pi) - math.pi
    if abs(off) > 5 * ARCSEC or not 15 <= math.degrees(min(altitudes)) <= 60:
        failures.append("%s %s: grid bearing off by %.2f sec (altitude %.1f deg)"
                        % (station[:3], when, off / ARCSEC, math.degrees(min(altitudes))))
    reference_azimuth = low_precision_azimuth(mean - datetime.timedelta(hours=8), latitude,
                                              longitude)
    az_off = (azimuth - reference_azimuth + math.pi) % (2 * math.pi) - math.pi
    if abs(az_off) > 90 * ARCSEC:
        failures.append("%s %s: azimuth off the low-precision equations by %.1f sec"
                        % (station[:3], when, az_off / ARCSEC))
    return failures, abs(off) / ARCSEC, abs(az_off) / ARCSEC


def main():
    chain = Chain(sys.argv[1])
    failures = check_tables(chain)
    worst_grid = worst_azimuth = 0.0
    for station in STATIONS:
        for when in TIMES:
            found, grid_off, az_off = observe(chain, station, when)
            failures += found
            worst_grid = max(worst_grid, grid_off)
            worst_azimuth = max(worst_azimuth, az_off)
    chain.close()
    print("constructed observations: grid bearing within %.2f sec, azimuth against the "
          "low-precision equations within %.1f sec" % (worst_grid, worst_azimuth))
    for failure in failures[:40]:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
